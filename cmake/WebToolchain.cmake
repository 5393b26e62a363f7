# The web target: Debian's emscripten, with the libraries scripts/web-deps.sh built from
# Debian's sources in PICNIC_WEB_DEPS (its prefix/ folder). Used by scripts/web-build.sh:
#   cmake -S . -B build/web/cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake \
#         -DPICNIC_WEB_DEPS=build/web/deps
if(NOT EMSCRIPTEN_ROOT_PATH)
  set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
endif()
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

# Kept for the try-compiles CMake runs with this toolchain.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PICNIC_WEB_DEPS)
if(NOT PICNIC_WEB_DEPS)
  message(FATAL_ERROR "PICNIC_WEB_DEPS: the folder of scripts/web-deps.sh's libraries")
endif()
get_filename_component(PICNIC_WEB_PREFIX ${PICNIC_WEB_DEPS}/prefix ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH ${PICNIC_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${PICNIC_WEB_PREFIX})
