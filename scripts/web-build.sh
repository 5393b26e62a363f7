#!/usr/bin/env bash
# Builds the web game into $PICNIC_WEB_DIR/site (default build/web/site): the libraries from
# Debian's sources once (scripts/web-deps.sh), then the engine, the game and the web host with
# emcc (build/web/cmake), then the page, its service worker and the packed assets
# (host/web/pack.py). Extra arguments go to cmake's configure step.
set -euo pipefail
source "$(dirname "$0")/web-env.sh"
cd "$PICNIC_ROOT"
"$PICNIC_ROOT/scripts/web-deps.sh"
CMAKE_DIR=$PICNIC_WEB_DIR/cmake
if [ ! -f "$CMAKE_DIR/build.ninja" ] || [ "$#" -gt 0 ]; then
  cmake -S . -B "$CMAKE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PICNIC_ROOT/cmake/WebToolchain.cmake" -DPICNIC_WEB_DEPS="$PICNIC_WEB_DEPS" \
    "$@" >/dev/null
fi
cmake --build "$CMAKE_DIR" -j"$(web_jobs)"
# Debian's python, which has the PIL that scripts/setup.sh installs.
/usr/bin/python3 host/web/pack.py --build "$CMAKE_DIR/out" --assets assets --out "$PICNIC_WEB_DIR/site"
