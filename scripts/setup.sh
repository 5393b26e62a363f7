#!/usr/bin/env bash
# Installs, idempotently, every Debian package the project needs to build, run and test.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev llvm
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl1-mesa-dev libgles2-mesa-dev libgl1-mesa-dri libgbm-dev
  libpng-dev libjpeg62-turbo-dev libfreetype-dev zlib1g-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  nlohmann-json3-dev libpugixml-dev
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pil python3-numpy python3-cairo glslang-tools
  ffmpeg fonts-comfortaa xdg-utils
  xvfb xauth
  # The end-to-end check that no asset name opens a file outside the assets traces the opens.
  strace
  # Only the benchmark's yardstick (tools/bench/SfmlSpriteBench.cpp) uses it.
  libsfml-dev
  # The web game (scripts/web-build.sh: emcc, and dpkg-source for the libraries' Debian
  # sources) and its browser tests (tests/web: headless Chromium).
  emscripten dpkg-dev chromium
  # Recompress the web game's pictures losslessly when they are packed (host/web/pack.py):
  # optipng, and jpegtran of libjpeg-turbo-progs.
  optipng libjpeg-turbo-progs
)
# Node and npm for the browser tests, unless some node is there already (it may bring its own npm).
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' node packages, exactly as the lock file says, from the npm registry.
WEB_TESTS=$(cd "$(dirname "$0")/../tests/web" && pwd)
if ! cmp -s "$WEB_TESTS/package-lock.json" "$WEB_TESTS/node_modules/.installed-lock.json" 2>/dev/null; then
  echo "setup: installing the browser tests' node packages"
  (cd "$WEB_TESTS" && npm ci --no-audit --no-fund --loglevel=error &&
     cp package-lock.json node_modules/.installed-lock.json)
fi
