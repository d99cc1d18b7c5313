#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then the
# same tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-san/), and every fuzz target briefly over its seed corpus
# (build-fuzz/). Any failure or sanitizer report fails the command.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$PROTAMSU_ROOT/scripts/deps.sh"
source "$PROTAMSU_ROOT/scripts/build.sh"
cd "$PROTAMSU_ROOT/build"
ctest --output-on-failure -j "$(nproc)"

# The sanitizer pass: the tests without the benchmarks; the first report ends
# its program with a failure. Leaks are traced by the slow unwinder, which
# follows the font libraries, so that their caches can be told apart.
cmake -S "$PROTAMSU_ROOT" -B "$PROTAMSU_ROOT/build-san" -G Ninja -DPROTAMSU_SANITIZE=ON \
  -DPROTAMSU_BENCHMARKS=OFF >/dev/null
cmake --build "$PROTAMSU_ROOT/build-san" -j "$(nproc)"
# Tests that meet a fault already known and not yet mended, each with its
# reason, as "<ctest name>: <reason>"; remove an entry when its fault is mended.
PROTAMSU_SAN_KNOWN=(
)
san_exclude=()
if [ ${#PROTAMSU_SAN_KNOWN[@]} -gt 0 ]; then
  san_exclude=(-E "^($(IFS='|'; echo "${PROTAMSU_SAN_KNOWN[*]%%:*}"))\$")
fi
cd "$PROTAMSU_ROOT/build-san"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PROTAMSU_ROOT/scripts/lsan.supp \
  ctest --output-on-failure -j "$(nproc)" "${san_exclude[@]}"

# The short fuzz runs.
bash "$PROTAMSU_ROOT/scripts/fuzz.sh" 10
