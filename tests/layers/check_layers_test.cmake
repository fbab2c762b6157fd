# The layer check against a small tree: a galactic file that reaches sector/
# through "..", however the path is spelled, must fail; includes within the
# layer, relative ones included, must pass.
#   cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)
set(cases
  "refuse|galactic/probe.h|../sector/state.h"
  "refuse|galactic/probe.h|galactic/../sector/state.h"
  "refuse|galactic/combat/probe.h|../../sector/state.h"
  "refuse|galactic/combat/probe.h|./../../sector/state.h"
  "refuse|galactic/probe.h|sector/state.h"
  "pass|galactic/combat/probe.h|../session.h"
  "pass|galactic/combat/probe.h|galactic/session.h"
  "pass|galactic/probe.h|frame/../engine/runtime.h"
  "pass|galactic/probe.h|nlohmann/json.hpp")
set(n 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 want)
  list(GET c 1 file)
  list(GET c 2 inc)
  math(EXPR n "${n} + 1")
  set(root "${WORK}/case${n}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/sector/state.h" "")
  file(WRITE "${root}/galactic/session.h" "")
  file(WRITE "${root}/engine/runtime.h" "")
  file(WRITE "${root}/${file}" "#include \"${inc}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER=galactic -DALLOWED=galactic,engine,frame
                  -DROOT=${root} -DSTAMP=${root}/stamp -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(want STREQUAL "refuse" AND rc EQUAL 0)
    message(FATAL_ERROR "the layer check let ${file} include \"${inc}\"")
  elseif(want STREQUAL "pass" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the layer check refused ${file} including \"${inc}\"")
  endif()
endforeach()
