# The browser side of the platform (WebAssembly builds only).
if(EMSCRIPTEN)
  target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/backends/web_page.cpp)
  # Script inside C++ names its arguments $0, $1...
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/backends/web_page.cpp PROPERTIES
    COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
  target_link_options(platform PUBLIC -lidbfs.js)
endif()
