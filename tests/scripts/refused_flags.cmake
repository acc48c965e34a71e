# Flags the program must refuse: a non-zero exit and one line that says why.
# Called by CTest with PLAYSHOP and WORKDIR.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(seed_range "--seed takes a whole number from 0 to 4294967295")
# Each case: the arguments, separated by commas, then | and what stderr must say.
set(cases
  "--seed,4294967296|${seed_range}"
  "--seed,-1|${seed_range}"
  "--seed,0x10|${seed_range}"
  "--seed,1.5|${seed_range}"
  "--seed,1e3|${seed_range}"
  "--seed,99999999999999999999999999|${seed_range}"
  "--seed,+5|${seed_range}"
  "--seed,1,--seed,2|--seed is given twice"
  "--headless,--headless|--headless is given twice"
  "--script,a,--frames,2,--script,b|--script is given twice"
)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} arguments)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${case}" ${after} -1 expected)
  string(REPLACE "," ";" parts "${arguments}")
  execute_process(COMMAND "${PLAYSHOP}" ${parts} --documents "${WORKDIR}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(status EQUAL 0)
    message(FATAL_ERROR "playshop ${parts} was taken; it must be refused")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "playshop ${parts}: expected \"${expected}\" on stderr, got:\n${err}")
  endif()
endforeach()
# The largest seed the generator holds is taken.
execute_process(COMMAND "${PLAYSHOP}" --headless --seed 4294967295 --frames 1 --documents "${WORKDIR}"
  ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--seed 4294967295 was refused (${status}):\n${err}")
endif()
