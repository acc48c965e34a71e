# The libraries of the web build, from the prefix that scripts/web-deps
# fills, under the names the desktop build finds them by.
set(PLAYSHOP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps installed the WebAssembly libraries")
if(NOT EXISTS "${PLAYSHOP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${PLAYSHOP_WEB_DEPS}: run scripts/web-deps first")
endif()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PLAYSHOP_WEB_DEPS}/include/SDL2;${PLAYSHOP_WEB_DEPS}/include"
  INTERFACE_LINK_LIBRARIES
    "${PLAYSHOP_WEB_DEPS}/lib/libSDL2_image.a;${PLAYSHOP_WEB_DEPS}/lib/libSDL2_ttf.a;${PLAYSHOP_WEB_DEPS}/lib/libfreetype.a;${PLAYSHOP_WEB_DEPS}/lib/libSDL2_mixer.a;${PLAYSHOP_WEB_DEPS}/lib/libSDL2.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PLAYSHOP_WEB_DEPS}/include")

# A page without threads: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED)
