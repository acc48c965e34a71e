# The channel audio backends: SDL_mixer and the virtual one on the game clock.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/backends/sound_length.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/virtual_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backends/mixer_audio.cpp)
target_link_libraries(platform PUBLIC PkgConfig::SDL2 Threads::Threads)
