# Plays one replay under the simulator's --check (the game's rules after every frame) and fails on
# any exit but 0: 3 a broken rule, 2 a line the simulator refuses, 1 anything else.
#   cmake -DSIM=<pantrio-sim> -DSCRIPT=<file.script> -DTRACE=<trace file> -P RunReplay.cmake
# A script's "# Replay: pantrio-sim ..." line (the monkey writes one) gives its seed, clock and the
# other options it was found with; without one it plays with seed 1 at clock 1700000000.
cmake_minimum_required(VERSION 3.25)
foreach(var SIM SCRIPT TRACE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunReplay.cmake needs -D${var}=...")
  endif()
endforeach()

set(options --seed 1 --clock 1700000000)
file(STRINGS "${SCRIPT}" header REGEX "^# Replay: pantrio-sim ")
if(header)
  list(GET header 0 header)
  string(REGEX REPLACE "^# Replay: pantrio-sim +" "" header "${header}")
  separate_arguments(given UNIX_COMMAND "${header}")
  set(options)
  # Only the options that shape a run are taken; the script is this one, the checks always on.
  set(with_value --seed --clock --surface --screen-metrics --network)
  set(alone --no-auto-movie-end)
  list(LENGTH given count)
  set(i 0)
  while(i LESS count)
    list(GET given ${i} option)
    math(EXPR i "${i} + 1")
    if(option IN_LIST with_value AND i LESS count)
      list(GET given ${i} value)
      math(EXPR i "${i} + 1")
      list(APPEND options ${option} ${value})
    elseif(option IN_LIST alone)
      list(APPEND options ${option})
    elseif(option STREQUAL "--script")
      math(EXPR i "${i} + 1")
    elseif(NOT option STREQUAL "--check")
      message(FATAL_ERROR "${SCRIPT}: the replay line has an option a replay cannot take: ${option}")
    endif()
  endwhile()
  if(NOT "--seed" IN_LIST options OR NOT "--clock" IN_LIST options)
    message(FATAL_ERROR "${SCRIPT}: the replay line must give --seed and --clock")
  endif()
endif()

execute_process(
  COMMAND ${SIM} --check ${options} --script ${SCRIPT} --trace ${TRACE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "replay failed (exit ${status}): ${SCRIPT}\n${err}")
endif()
message(STATUS "replay clean: ${SCRIPT}")
