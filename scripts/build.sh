# Configures and builds into build/ inside the clone. Sourced.
cmake -S "$PROTAMSU_ROOT" -B "$PROTAMSU_ROOT/build" -G Ninja >/dev/null
cmake --build "$PROTAMSU_ROOT/build" -j "$(nproc)"
