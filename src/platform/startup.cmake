# How long the process has been running, for the start-up report.
if(NOT EMSCRIPTEN)
  target_sources(platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/backends/process_clock.cpp
  )
endif()
