# The folder dependency check (tools/check-layers.cmake) on small trees, as a table: what the
# tree includes and what the table allows -> passes, or fails with the fault it must name.
#   cmake -P tests/tools/layers-check-test.cmake
cmake_minimum_required(VERSION 3.20)
get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
string(RANDOM LENGTH 8 _tag)
set(_work "/tmp/pellory-layers-check-test-${_tag}")

# Every case starts from the same three folders: app over map over str, each file
# including only what the layering allows.
function(write_tree src)
  file(REMOVE_RECURSE "${src}")
  file(WRITE "${src}/str/Text.h" "#pragma once\n#include <string>\n")
  file(WRITE "${src}/map/Store.h" "#pragma once\n#include \"map/Table.h\"\n#include \"str/Text.h\"\n")
  file(WRITE "${src}/map/Table.h" "#pragma once\n")
  file(WRITE "${src}/app/Policy.cpp" "#include \"map/Store.h\"\n#include \"Local.h\"\n")
endfunction()

set(_layered "str:\nmap: str\napp: map str\n")

# name | file added to the tree (path=include) or - | table | PASS, or the fault that must show
set(_cases
  "the layered tree passes|-|${_layered}|PASS"
  "a store reaching up into the application|map/Store.cpp=app/Policy.h|${_layered}|src/map/Store.cpp includes \"app/Policy.h\": map -> app is not allowed"
  "an angle-bracket include counts too|str/Join.cpp=<map/Table.h>|${_layered}|str -> map is not allowed"
  "an edge skipping a layer must be listed|app/Main.cpp=str/Text.h|str:\nmap: str\napp: map\n|app -> str is not allowed"
  "a table that allows both directions|-|str: map\nmap: str\napp: map str\n|the table has a loop among: str map"
  "a folder missing from the table|-|str:\nmap: str\n|src/app is not in the table"
  "a table naming no folder of src|-|${_layered}gone: str\n|gone in the table is not a folder of src"
)

set(_failures 0)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _added)
  list(GET _fields 2 _table)
  list(GET _fields 3 _expected)
  string(REPLACE "\\n" "\n" _table "${_table}")

  write_tree("${_work}/src")
  if(NOT _added STREQUAL "-")
    string(REPLACE "=" ";" _pair "${_added}")
    list(GET _pair 0 _path)
    list(GET _pair 1 _include)
    if(NOT _include MATCHES "^<")
      set(_include "\"${_include}\"")
    endif()
    file(WRITE "${_work}/src/${_path}" "#include ${_include}\n")
  endif()
  file(WRITE "${_work}/layers.txt" "${_table}")

  execute_process(COMMAND "${CMAKE_COMMAND}" -DSRC=${_work}/src -DTABLE=${_work}/layers.txt
                          -P "${_root}/tools/check-layers.cmake"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_output "${_out}${_err}")
  if(_expected STREQUAL "PASS")
    if(NOT _rc EQUAL 0)
      message(NOTICE "FAIL ${_name}: exit ${_rc}\n${_output}")
      math(EXPR _failures "${_failures} + 1")
    endif()
  else()
    string(FIND "${_output}" "${_expected}" _at)
    if(_rc EQUAL 0 OR _at EQUAL -1)
      message(NOTICE "FAIL ${_name}: exit ${_rc}, expected the fault \"${_expected}\"\n${_output}")
      math(EXPR _failures "${_failures} + 1")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE "${_work}")
if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} case(s) failed")
endif()
list(LENGTH _cases _count)
message(STATUS "${_count} cases passed")
