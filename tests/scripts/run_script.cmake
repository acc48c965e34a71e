# Runs one script through the game headless and compares its answers with
# the expected file. Called by CTest with PLAYSHOP, SCRIPT, EXPECTED, WORKDIR.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(
  COMMAND "${PLAYSHOP}" --headless --seed 1 --ads none --documents "${WORKDIR}" --script "${SCRIPT}"
  OUTPUT_VARIABLE answers
  ERROR_VARIABLE progress
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the script failed (${status}):\n${progress}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT answers STREQUAL expected)
  message(FATAL_ERROR "answers differ.\n--- expected\n${expected}--- got\n${answers}")
endif()
