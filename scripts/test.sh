#!/usr/bin/env bash
# Builds and runs every test: engine and game unit tests, scene tests, host-contract and
# end-to-end scripts, asset checks, reliability checks.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${PICNIC_BUILD_DIR:-build}
scripts/build.sh "$@"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 600 -LE shards
