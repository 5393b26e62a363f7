#!/usr/bin/env bash
# The quick loop, to run after every change: builds, then every test that takes a few seconds at
# most (unit and scene tests in a few processes per binary, host contract, layers, assets, the
# short end-to-end scripts). The long roads and proofs are left to scripts/test.sh, which runs
# everything. Extra args go to ctest (e.g. -R Bake).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${PICNIC_BUILD_DIR:-build}
scripts/build.sh
cd "$BUILD_DIR"
# The GoogleTest binaries run as shards here, not test by test (tests/CMakeLists.txt).
ctest --output-on-failure -j"$(nproc)" --timeout 120 -LE '^(slow|engine|game|reliability-unit)$' "$@"
