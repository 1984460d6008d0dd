# Runs one scene script in the simulator with the generated pack and fails when the trace has a
# `missing` event (a picture, frame or sound the scene asked for and the pack does not hold).
#   cmake -DSIM=... -DPACK=... -DSCRIPT=... -DTRACE=... -P RunSceneCheck.cmake
foreach(var SIM PACK SCRIPT TRACE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunSceneCheck.cmake needs -D${var}=...")
  endif()
endforeach()
execute_process(
  COMMAND ${SIM} --seed 1 --clock 1700000000 --assets ${PACK} --script ${SCRIPT} --trace ${TRACE}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pantrio-sim failed (${status}) on ${SCRIPT}")
endif()
file(STRINGS ${TRACE} missing REGEX "\"ev\":\"missing\"")
if(missing)
  string(REPLACE ";" "\n" missing "${missing}")
  message(FATAL_ERROR "${SCRIPT} asked for assets the pack does not hold:\n${missing}")
endif()
