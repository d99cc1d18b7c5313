#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs every target for
# [seconds] (default 600) over its seed corpus fuzz/corpus/<name>/, as many
# side by side as there are cores. New inputs collect in
# build-fuzz/corpus/<name>/, crashes in build-fuzz/artifacts/. A crash, a hang
# (an input running longer than 10 s), running out of memory or a sanitizer
# report fails the run. Prints the executions per second of each target.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build="$PROTAMSU_ROOT/build-fuzz"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed" >&2
  exit 1
fi
cmake -S "$PROTAMSU_ROOT" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPROTAMSU_FUZZ=ON -DPROTAMSU_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

# Targets that find a fault already known and not yet mended, each with its
# reason, as [<name>]="<reason>"; remove an entry when its fault is mended.
declare -A PROTAMSU_FUZZ_KNOWN=(
)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PROTAMSU_ROOT/scripts/lsan.supp}
export QT_QPA_PLATFORM=offscreen
# The targets' temporary drives are kept in memory: the writers flush every
# file they close, which on a disk costs more than most readers.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p "$build/artifacts" "$build/logs"
failed=()
run() {
  local name=$1 status=0
  mkdir -p "$build/corpus/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$build/corpus/$name" "$PROTAMSU_ROOT/fuzz/corpus/$name" \
    >"$build/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$name.status"
}
names=()
for dir in "$PROTAMSU_ROOT"/fuzz/corpus/*/; do
  name=$(basename "$dir")
  if [ -n "${PROTAMSU_FUZZ_KNOWN[$name]:-}" ]; then
    echo "fuzz_$name: skipped, ${PROTAMSU_FUZZ_KNOWN[$name]}"
    continue
  fi
  names+=("$name")
done
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  rm -f "$build/logs/$name.status"
  run "$name" &
done
wait
for name in "${names[@]}"; do
  if [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ]; then status=ok; else status=FAILED; failed+=("$name"); fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' || true)
  echo "fuzz_$name: $status, ${runs:-?} runs, $(( ${runs:-0} / (seconds > 0 ? seconds : 1) )) exec/s"
done
if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "---- fuzz_$name (log: $build/logs/$name.log)"
    grep -E -A12 'ERROR:|runtime error|Test unit written|ALARM|out-of-memory' "$build/logs/$name.log" | head -40
  done
  exit 1
fi
