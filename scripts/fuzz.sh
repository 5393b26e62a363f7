#!/usr/bin/env bash
# Fuzzes one of the readers of the game's files with libFuzzer (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer):
#   scripts/fuzz.sh TARGET SECONDS      TARGET: plist particles settings favorites datafiles image
#                                       gallery folder, or all
#   scripts/fuzz.sh --list
# PICNIC_FUZZ_KEEP_GOING=1 goes on past a failing input (libFuzzer's -fork=1 with crashes,
# timeouts and out-of-memory inputs ignored), keeping each one, so one run can report several.
# Builds into build-fuzz/ (or $PICNIC_FUZZ_BUILD_DIR). The committed seeds of
# tools/fuzz/corpus/TARGET/ are copied into build-fuzz/corpus/TARGET/, where the fuzzer keeps
# what it learns between runs. A crashing input lands in build-fuzz/crashes/TARGET/; copy it
# into tools/fuzz/crashes/TARGET/ so that reliability_tests replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
TARGETS=(plist particles settings favorites datafiles image gallery folder)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${TARGETS[@]}"
  exit 0
fi
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS (TARGET: ${TARGETS[*]} or all)" >&2
  exit 2
fi
TARGET=$1
SECONDS_EACH=$2
if [ "$TARGET" = all ]; then
  chosen=("${TARGETS[@]}")
else
  found=0
  for t in "${TARGETS[@]}"; do [ "$t" = "$TARGET" ] && found=1; done
  if [ $found -eq 0 ]; then
    echo "fuzz: no target \"$TARGET\" (targets: ${TARGETS[*]})" >&2
    exit 2
  fi
  chosen=("$TARGET")
fi

BUILD=${PICNIC_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
CC=${CC_FUZZ:-clang} CXX=${CXX_FUZZ:-clang++} cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_C_COMPILER="${CC_FUZZ:-clang}" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DPICNIC_FUZZ=ON -DPICNIC_SANITIZE=ON -DPICNIC_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${chosen[@]/#/fuzz_}"

dict_for() {
  case $1 in
    datafiles) echo "$ROOT/tools/fuzz/json.dict" ;;
    image|gallery|folder) ;;
    *) echo "$ROOT/tools/fuzz/plist.dict" ;;
  esac
}

# Settings and favorites are saved with fsync; on tmpfs that costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

fuzz_one() {
  local t=$1 corpus="$BUILD/corpus/$1" crashes="$BUILD/crashes/$1" dict
  mkdir -p "$corpus" "$crashes"
  cp -n "$ROOT/tools/fuzz/corpus/$t/"* "$corpus/" 2>/dev/null || true
  dict=$(dict_for "$t")
  local going=()
  if [ "${PICNIC_FUZZ_KEEP_GOING:-0}" = 1 ]; then
    going=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  # The readers log every rejected input; close_fd_mask=2 keeps those lines out while
  # libFuzzer and the sanitizers still report on their own copy of standard error.
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    "$BUILD/tools/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -max_len=16384 -close_fd_mask=2 -print_final_stats=1 ${dict:+-dict="$dict"} "${going[@]}" \
      -artifact_prefix="$crashes/" "$corpus" 2>"$BUILD/fuzz-$t.log"
}

# Every chosen target at once, one process each.
echo "fuzz: ${chosen[*]} for ${SECONDS_EACH}s each"
pids=()
for t in "${chosen[@]}"; do
  fuzz_one "$t" &
  pids+=($!)
done
status=0
for i in "${!chosen[@]}"; do
  t=${chosen[$i]}
  log="$BUILD/fuzz-$t.log"
  if wait "${pids[$i]}"; then
    echo "fuzz: $t clean: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs," \
      "$(grep -o 'corp: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2) inputs in the corpus," \
      "$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2) edges"
  else
    grep -E '==[0-9]+==ERROR|SUMMARY|fuzz target failed|Test unit written' "$log" || true
    echo "fuzz: $t FAILED; the input is in $BUILD/crashes/$t/, the report in $log" >&2
    status=1
  fi
done
exit $status
