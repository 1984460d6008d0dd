# The checker on a planted tree: it must fail, name each planted fault, and let the road pass.
#   cmake -DCHECKER=... -DFLOORS=... -DPLANTED=<planted game dir> -P ExpectPlantedFaults.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DFLOORS=${FLOORS} -DGAME=${PLANTED} -P ${CHECKER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the checker passed a tree with planted faults:\n${out}")
endif()
foreach(expected
    "game/app/toolkit/Climbs.h: #include \"game/scenes/TQMainLayer.h\" (toolkit may not use scenes"
    "game/counters/seafood/TQSeaFoodLayer.cpp: #include \"game/counters/desserts/BuyDessertsLayer.h\" (seafood may not use desserts"
    "game/stray/Lost.h: on no floor"
    "game/scenes/TQMainLayer.h: #include \"apps/pantrio-sim/Simulator.h\" (the game may not use the apps")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not report '${expected}':\n${out}")
  endif()
endforeach()
foreach(allowed "NewChooseLayer.h\" (" "HostCalls.h\" (")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the checker reported an allowed include ('${allowed}'):\n${out}")
  endif()
endforeach()
message(STATUS "the planted faults are found, the road passes")
