# Unit tests of the platform and the game modules, screen tests and flow tests,
# all in one executable.
file(GLOB engine_test_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/screens/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/flows/*.cpp)
if(engine_test_sources)
  add_executable(playshop_tests ${engine_test_sources})
  target_include_directories(playshop_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(playshop_tests PRIVATE GTest::gtest_main GTest::gmock game platform)
  if(TARGET automation)
    target_link_libraries(playshop_tests PRIVATE automation)
  endif()
  target_compile_definitions(playshop_tests PRIVATE
    PLAYSHOP_RESOURCES_DIR="${PLAYSHOP_RESOURCES}"
    PLAYSHOP_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  if(TARGET content)
    add_dependencies(playshop_tests content)
  endif()
  gtest_discover_tests(playshop_tests DISCOVERY_TIMEOUT 60)
endif()

# End-to-end scripts: the real executable, headless, answers compared line by line.
if(TARGET playshop)
  file(GLOB flow_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/*.script)
  foreach(script IN LISTS flow_scripts)
    get_filename_component(stem "${script}" NAME_WE)
    string(REPLACE ".script" ".expected" expected "${script}")
    add_test(NAME script.${stem}
      COMMAND ${CMAKE_COMMAND} -DPLAYSHOP=$<TARGET_FILE:playshop> -DSCRIPT=${script}
              -DEXPECTED=${expected} -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/script-${stem}
              -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run_script.cmake)
  endforeach()
  add_test(NAME flags.refused
    COMMAND ${CMAKE_COMMAND} -DPLAYSHOP=$<TARGET_FILE:playshop> -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/flags-refused
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/refused_flags.cmake)
endif()

# Robustness checks of the real executable.
if(TARGET playshop)
  add_test(NAME window.without_display
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/robustness/without_display.sh $<TARGET_FILE:playshop>
            ${CMAKE_CURRENT_BINARY_DIR}/without-display)
  # A few dozen kills in the middle of saves; scripts/kill-test N for more.
  add_test(NAME kill.saves
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/robustness/kill_test.sh $<TARGET_FILE:playshop> 30
            ${CMAKE_CURRENT_BINARY_DIR}/kill-test)
endif()
