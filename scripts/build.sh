# Configures and builds into build/ inside the clone. Sourced; builds the
# targets named in the array PROTAMSU_BUILD_TARGETS, or everything (the
# tests and benchmarks too) when it is unset or empty.
cmake -S "$PROTAMSU_ROOT" -B "$PROTAMSU_ROOT/build" -G Ninja >/dev/null
if [ -n "${PROTAMSU_BUILD_TARGETS+x}" ] && [ ${#PROTAMSU_BUILD_TARGETS[@]} -gt 0 ]; then
  cmake --build "$PROTAMSU_ROOT/build" -j "$(nproc)" --target "${PROTAMSU_BUILD_TARGETS[@]}"
else
  cmake --build "$PROTAMSU_ROOT/build" -j "$(nproc)"
fi
