#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer into build-asan/ (or $PICNIC_ASAN_BUILD_DIR) and runs the whole
# test suite there: unit, scene, host-contract, end-to-end, reliability. Extra args go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${PICNIC_ASAN_BUILD_DIR:-$ROOT/build-asan}

cmake -S . -B "$BUILD" -G Ninja -DPICNIC_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# Any report fails the test that caused it. Leak checking is on by default; leaks of the GL
# driver and the font libraries (not ours) are named in the suppressions file. Processes that
# host a JVM (./picnic, tests/host) switch leak checking off themselves, as the leak checker
# cannot stop the JVM's threads; nothing here may switch it back on for them. The game itself is
# leak-checked through build-asan/picnic_direct, the runner without a JVM (tests/reliability).
# intercept_tls_get_addr=0: with this glibc the leak checker can read a dynamic TLS block of the
# GL driver's threads with bounds not yet set and crash its own tracer at exit (seen on a test that
# passed). Dynamic TLS is then not scanned; nothing of ours is held only there.
export ASAN_OPTIONS="strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/tests/reliability/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cd "$BUILD"
start=$(date +%s)
set +e
ctest --output-on-failure -j"$(nproc)" --timeout 900 -LE shards "$@"
status=$?
set -e
echo "sanitizer suite: $(( $(date +%s) - start ))s of tests (exit $status)"
exit $status
