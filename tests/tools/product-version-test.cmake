# The version numbers the programs and packages get from the language pack's texts, as a
# table: version text of each language -> the four numbers, or a refusal to configure.
#   cmake -P tests/tools/product-version-test.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
string(RANDOM LENGTH 8 _tag)
set(_work "/tmp/pellory-product-version-test-${_tag}")

# A pack of two languages with the entries the version is made of.
function(write_pack path eng_version deu_version)
  file(WRITE "${path}" "<lang>
<languages>
  <entry tagName=\"eng\" engName=\"English\" trueName=\"English\"/>
  <entry tagName=\"deu\" engName=\"German\" trueName=\"Deutsch\"/>
</languages>
<entries>
  <entry id=\"300000\">Registry name; never translate
    <eng>Vosk&#160;Pellory</eng>
    <deu>Vosk&#160;Pellory</deu>
  </entry>
  <entry id=\"500000\">Product name; do not translate
    <eng>Vosk&#160;Pellory</eng>
    <deu>Vosk&#160;Pellory</deu>
  </entry>
  <entry id=\"500010\">Version number; do not translate
    <eng>${eng_version}</eng>
    <deu>${deu_version}</deu>
  </entry>
  <entry id=\"500020\">Release date
    <eng>2013/08/14</eng>
    <deu>14.08.2013</deu>
  </entry>
</entries>
</lang>
")
endfunction()

# name | English version text | German version text | four numbers, or FAIL and the reason
set(_cases
  "two numbers|1.10|1.10|1.10.0.0"
  "one number|2|2|2.0.0.0"
  "four numbers|1.2.3.4|1.2.3.4|1.2.3.4"
  "languages disagree|1.10|1.11|FAIL differs from"
  "not a number|1.x|1.x|FAIL should be one to four numbers"
  "five numbers|1.2.3.4.5|1.2.3.4.5|FAIL should be one to four numbers"
  "beyond 65535|1.70000|1.70000|FAIL does not fit"
  "empty|||FAIL is empty")

set(_failures 0)
set(_index 0)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _eng)
  list(GET _fields 2 _deu)
  list(GET _fields 3 _expected)
  math(EXPR _index "${_index} + 1")
  set(_dir "${_work}/${_index}")
  write_pack("${_dir}/lang.xml" "${_eng}" "${_deu}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DPELLORY_LANG_XML=${_dir}/lang.xml" "-DPELLORY_VERSION_DIR=${_dir}/out"
            -P "${_root}/cmake/ProductVersion.cmake"
    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
  # Only the first line of the message: the reason, without the call stack.
  string(REGEX MATCH "500010[^\n]*|version text[^\n]*" _reason "${_err}")
  set(_got "FAIL ${_reason}")
  if(_expected MATCHES "^FAIL (.*)")
    set(_wanted_reason "${CMAKE_MATCH_1}")
    if(_reason MATCHES "${_wanted_reason}")
      set(_got "${_expected}")
    endif()
  endif()
  if(_rc EQUAL 0)
    file(READ "${_dir}/out/ProductVersion.h" _header)
    string(REGEX MATCH "#define PELLORY_FILE_VERSION \"([0-9.]*)\"" _ "${_header}")
    set(_got "${CMAKE_MATCH_1}")
    string(REPLACE "." "," _commas "${_expected}")
    if(NOT _header MATCHES "#define PELLORY_FILE_VERSION_COMMAS ${_commas}\n" OR
       NOT _header MATCHES "#define PELLORY_PRODUCT_NAME \"Vosk Pellory\"\n" OR
       NOT _header MATCHES "#define PELLORY_VERSION_TEXT \"${_eng}\"\n" OR
       NOT _header MATCHES "#define PELLORY_COPYRIGHT \"Copyright \\(C\\) 2013 Vosk\"\n")
      set(_got "a header that does not match: ${_header}")
    endif()
  endif()
  if(_got STREQUAL _expected)
    message("ok ${_name}: ${_got}")
  else()
    message("FAIL ${_name}: expected ${_expected}, got ${_got}")
    math(EXPR _failures "${_failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE "${_work}")
if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} case(s) failed")
endif()
