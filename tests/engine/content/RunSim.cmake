# Runs tilewarden-sim with ARGS ("|"-separated) and checks its exit code (CODE) and that
# its standard output and error together match PATTERN.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${SIM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
string(REPLACE "\n" " " flat "${all}")
if(NOT rc STREQUAL "${CODE}")
  message(FATAL_ERROR "exit code ${rc}, expected ${CODE}; output:\n${all}")
endif()
if(NOT flat MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match '${PATTERN}':\n${all}")
endif()
