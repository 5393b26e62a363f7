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
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
