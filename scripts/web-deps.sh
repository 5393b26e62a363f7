#!/usr/bin/env bash
# Builds, once, the libraries the web game links, from Debian's own sources of them, with
# emcc, into $PICNIC_WEB_DIR/deps/prefix (static archives, headers, pkg-config files).
# Emscripten's own library "ports" would download their sources at build time; these come
# through apt instead. Each library is built again only when its source version or this
# script changes (a stamp per library); the downloads are kept too.
#
# The deb-src lines are the machine's own apt sources (its Debian suites only), written to a
# private list and state under deps/apt: the system's apt set-up is left as it is.
set -euo pipefail
source "$(dirname "$0")/web-env.sh"

DEPS=$PICNIC_WEB_DEPS
PREFIX=$DEPS/prefix
JOBS=$(web_jobs)
SCRIPT_HASH=$(sha256sum "$0" | cut -c1-16)
# Debian source package, and the name of its stamp.
LIBRARIES=(zlib libpng1.6 libjpeg-turbo freetype pugixml libsdl2 libsdl2-mixer)

mkdir -p "$DEPS"/{apt,downloads,src,build,stamps} "$PREFIX"

log() { echo "web-deps: $*"; }

all_built() {
  for lib in "${LIBRARIES[@]}"; do
    [ -f "$DEPS/stamps/$lib" ] && grep -q "script=$SCRIPT_HASH" "$DEPS/stamps/$lib" || return 1
  done
}
if all_built; then
  log "all libraries built ($PREFIX)"
  exit 0
fi

# --- apt: a private source list with deb-src lines made from the machine's Debian suites -------
APT=$DEPS/apt
APT_OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=$(id -un)")
make_source_list() {
  mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
  rm -f "$APT/sources.list.d/"*
  python3 - "$APT" <<'PY'
import glob, os, re, sys
out = sys.argv[1]
codename = ""
for line in open("/etc/os-release"):
    if line.startswith("VERSION_CODENAME="):
        codename = line.split("=", 1)[1].strip().strip('"')
if not codename:
    sys.exit("web-deps: no VERSION_CODENAME in /etc/os-release")
own = re.compile(r"^%s(-updates|-security|-backports)?$" % re.escape(codename))

lines = []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    if not os.path.exists(path):
        continue
    for raw in open(path):
        line = raw.split("#", 1)[0].strip()
        m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$", line)
        if m and own.match(m.group(3)):
            lines.append("deb-src %s%s %s %s" % (m.group(1) or "", m.group(2), m.group(3), m.group(4)))
with open(os.path.join(out, "sources.list"), "w") as f:
    f.write("\n".join(lines) + ("\n" if lines else ""))

stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    text = open(path).read()
    for block in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for raw in block.splitlines():
            if raw.startswith("#") or not raw.strip():
                continue
            if raw[0] in " \t" and key:
                fields[key] += "\n" + raw
                continue
            key, _, value = raw.partition(":")
            key = key.strip()
            fields[key] = value.strip()
        if "deb" not in fields.get("Types", "").split():
            continue
        if fields.get("Enabled", "yes").lower() == "no":
            continue
        suites = [s for s in fields.get("Suites", "").split() if own.match(s)]
        if not suites:
            continue
        fields["Types"] = "deb-src"
        fields["Suites"] = " ".join(suites)
        stanzas.append("\n".join("%s: %s" % kv for kv in fields.items()))
with open(os.path.join(out, "sources.list.d", "debian-src.sources"), "w") as f:
    f.write("\n\n".join(stanzas) + "\n")
if not lines and not stanzas:
    sys.exit("web-deps: no Debian suite of this machine found in its apt sources")
PY
}

fetch_sources() {
  make_source_list
  log "reading the source lists (private apt state in $APT)"
  apt-get "${APT_OPTS[@]}" -qq update
  cd "$DEPS/downloads"
  for lib in "${LIBRARIES[@]}"; do
    if ! ls "$lib"_*.dsc >/dev/null 2>&1; then
      log "fetching the source of $lib"
      apt-get "${APT_OPTS[@]}" -qq source --download-only "$lib" >/dev/null
    fi
  done
}

need_fetch=0
for lib in "${LIBRARIES[@]}"; do ls "$DEPS/downloads/$lib"_*.dsc >/dev/null 2>&1 || need_fetch=1; done
[ "$need_fetch" = 1 ] && fetch_sources

# Unpacks the source (patches applied) into src/LIB and prints its version.
unpack() {
  local lib=$1 dsc version
  dsc=$(ls "$DEPS/downloads/$lib"_*.dsc | sort -V | tail -1)
  version=$(sed -n 's/^Version: //p' "$dsc")
  if [ ! -f "$DEPS/src/$lib/.unpacked-$version" ]; then
    rm -rf "$DEPS/src/$lib"
    dpkg-source --no-check -x "$dsc" "$DEPS/src/$lib" >/dev/null
    touch "$DEPS/src/$lib/.unpacked-$version"
  fi
  echo "$version"
}

# emcmake with what every library shares: static, release, installed into the prefix.
cmake_build() {
  local lib=$1; shift
  local build=$DEPS/build/$lib
  rm -rf "$build"
  emcmake cmake -S "$DEPS/src/$lib" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$build.log" 2>&1 \
    || { tail -30 "$build.log"; exit 1; }
  cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
}

# zlib's own configure script (its CMake list wants Windows resources Debian leaves out).
build_zlib() {
  local build=$DEPS/build/zlib
  rm -rf "$build" && cp -a "$DEPS/src/zlib" "$build"
  (cd "$build" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j"$JOBS" libz.a \
    && emmake make install) >"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
}
build_libpng1.6() {
  cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
}
# The probes of the sizes of size_t and unsigned long run a program that fails under emcc;
# both are 4 bytes on wasm32.
build_libjpeg-turbo() {
  cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
    -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib"
}
build_freetype() {
  cmake_build freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
}
build_pugixml() { cmake_build pugixml -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib; }
# Audio only: the game draws through its own WebGL context, never an SDL window, and reads
# no joystick or sensor.
build_libsdl2() {
  cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
    -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DCMAKE_INSTALL_LIBDIR=lib
}
# The mixer reads WAV, OGG (stb_vorbis) and MP3 (its bundled decoder) by itself; the game's AAC
# sounds are converted when the web assets are packed.
build_libsdl2-mixer() {
  cmake_build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DCMAKE_INSTALL_LIBDIR=lib
}

for lib in "${LIBRARIES[@]}"; do
  version=$(unpack "$lib")
  stamp="version=$version script=$SCRIPT_HASH"
  if [ -f "$DEPS/stamps/$lib" ] && [ "$(cat "$DEPS/stamps/$lib")" = "$stamp" ]; then continue; fi
  log "building $lib $version"
  start=$(date +%s)
  "build_$lib"
  echo "$stamp" >"$DEPS/stamps/$lib"
  log "built $lib in $(( $(date +%s) - start )) s"
done
log "done ($PREFIX)"
