# The SDL side of the platform: pictures and fonts, the stage renderer, the
# window and the address opener.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/backends/picture_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/picture_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/pixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/sdl_graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/stage_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/sdl_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/sdl_url_opener.cpp
)
target_link_libraries(platform PUBLIC PkgConfig::SDL2)
