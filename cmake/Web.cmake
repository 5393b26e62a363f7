# The web build of the project (included by the top CMakeLists.txt when EMSCRIPTEN): the same
# engine and game lists as the desktop, linked against the libraries built from Debian's
# sources (cmake/WebToolchain.cmake), and the web host (host/web). The targets below carry the
# names the engine's list links on the desktop, so that list stays one list.
set(WEB_PREFIX ${PICNIC_WEB_PREFIX})
foreach(archive SDL2 SDL2_mixer png16 jpeg freetype z pugixml)
  if(NOT EXISTS ${WEB_PREFIX}/lib/lib${archive}.a)
    message(FATAL_ERROR "web: ${WEB_PREFIX}/lib/lib${archive}.a is missing; run scripts/web-deps.sh")
  endif()
endforeach()

function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

set(WEB_LIB ${WEB_PREFIX}/lib)
# Archives by path: -lSDL2_mixer would ask emcc for its port, which downloads.
web_library(PkgConfig::SDL2 INCLUDES ${WEB_PREFIX}/include/SDL2
  LIBS ${WEB_LIB}/libSDL2_mixer.a ${WEB_LIB}/libSDL2.a)
web_library(PkgConfig::MEDIA INCLUDES ${WEB_PREFIX}/include ${WEB_PREFIX}/include/freetype2
  LIBS ${WEB_LIB}/libpng16.a ${WEB_LIB}/libjpeg.a ${WEB_LIB}/libfreetype.a ${WEB_LIB}/libz.a)
web_library(PkgConfig::PUGIXML INCLUDES ${WEB_PREFIX}/include LIBS ${WEB_LIB}/libpugixml.a)
# WebGL through emscripten's GLES 2 headers and library, which the linker adds itself.
web_library(PkgConfig::GLES)
# Header-only: a copy of the system's headers alone, so that no other system header comes along.
find_path(WEB_NLOHMANN_JSON nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${WEB_NLOHMANN_JSON}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)
web_library(nlohmann_json::nlohmann_json INCLUDES ${CMAKE_BINARY_DIR}/web-include)
# No threads on this target (engine/support/Threads.h): a page need not be cross-origin isolated.
web_library(Threads::Threads)

add_subdirectory(engine)
add_subdirectory(Classes)
add_subdirectory(host/web)
