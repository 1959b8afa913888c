# The product's name and version come from one place: the language pack
# (resources/lang.xml), whose texts the title bar and the About window show. This reads
# them at configure time for what cannot read the pack at run time: the version resources
# of both programs, pellory-batch --version and the packages.
#
# Sets PELLORY_PRODUCT_NAME (text 500000), PELLORY_REGISTRY_NAME (text 300000),
# PELLORY_VERSION_TEXT (text 500010, e.g. 1.10), PELLORY_FILE_VERSION (four numbers,
# e.g. 1.10.0.0), PELLORY_FILE_VERSION_COMMAS (1,10,0,0), PELLORY_COMPANY and
# PELLORY_COPYRIGHT, and writes <build>/generated/version/ProductVersion.h and
# <build>/generated/version/product.env (for the packaging scripts).
#
# Also runs as a script, on another pack and into another folder (the table test
# tests/tools/product-version-test.cmake does so):
#   cmake -DPELLORY_LANG_XML=<pack> -DPELLORY_VERSION_DIR=<folder> -P cmake/ProductVersion.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
if(NOT PELLORY_LANG_XML)
  set(PELLORY_LANG_XML "${CMAKE_SOURCE_DIR}/resources/lang.xml")
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PELLORY_LANG_XML}")
endif()
set(_lang "${PELLORY_LANG_XML}")
file(READ "${_lang}" _lang_xml)

# pellory_lang_text(OUT ID [TRANSLATED]): the English text of entry ID. Unless TRANSLATED
# is given, every language must give the same text: such entries are never translated.
function(pellory_lang_text out id)
  string(FIND "${_lang_xml}" "<entry id=\"${id}\">" _start)
  if(_start LESS 0)
    message(FATAL_ERROR "resources/lang.xml has no entry ${id}")
  endif()
  string(SUBSTRING "${_lang_xml}" ${_start} -1 _rest)
  string(FIND "${_rest}" "</entry>" _end)
  string(SUBSTRING "${_rest}" 0 ${_end} _entry)
  # The entry's description goes, and the texts must hold no ";": the list split below
  # would cut them in two.
  string(REGEX REPLACE "^<entry id=\"[0-9]+\">[^<]*" "" _entry "${_entry}")
  string(REPLACE "&#160;" " " _entry "${_entry}")
  if(_entry MATCHES ";")
    message(FATAL_ERROR "resources/lang.xml entry ${id} holds a \";\"")
  endif()
  string(REGEX MATCHALL "<[a-z]+>[^<]*</" _texts "${_entry}")
  set(_first "")
  foreach(_t IN LISTS _texts)
    string(REGEX REPLACE "^<[a-z]+>([^<]*)</$" "\\1" _t "${_t}")
    if(_first STREQUAL "")
      set(_first "${_t}")
    elseif(NOT _t STREQUAL _first AND NOT "TRANSLATED" IN_LIST ARGN)
      message(FATAL_ERROR "resources/lang.xml entry ${id}: \"${_t}\" differs from \"${_first}\"")
    endif()
  endforeach()
  if(_first STREQUAL "")
    message(FATAL_ERROR "resources/lang.xml entry ${id} is empty")
  endif()
  set(${out} "${_first}" PARENT_SCOPE)
endfunction()

pellory_lang_text(PELLORY_PRODUCT_NAME 500000)
pellory_lang_text(PELLORY_REGISTRY_NAME 300000)
pellory_lang_text(PELLORY_VERSION_TEXT 500010)
# The names end up in file names, a shell file and C strings: keep them plain.
foreach(_name IN ITEMS "${PELLORY_PRODUCT_NAME}" "${PELLORY_REGISTRY_NAME}")
  if(NOT _name MATCHES "^[A-Za-z0-9][A-Za-z0-9 ]*$")
    message(FATAL_ERROR "product name \"${_name}\" should be letters, digits and spaces")
  endif()
endforeach()
if(NOT PELLORY_VERSION_TEXT MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
  message(FATAL_ERROR "version text \"${PELLORY_VERSION_TEXT}\" should be one to four numbers")
endif()

# Windows version resources want four numbers: 1.10 is 1.10.0.0.
string(REPLACE "." ";" _parts "${PELLORY_VERSION_TEXT}")
list(LENGTH _parts _count)
while(_count LESS 4)
  list(APPEND _parts 0)
  math(EXPR _count "${_count} + 1")
endwhile()
foreach(_p IN LISTS _parts)
  if(_p GREATER 65535)
    message(FATAL_ERROR "version text \"${PELLORY_VERSION_TEXT}\": ${_p} does not fit a version resource")
  endif()
endforeach()
list(JOIN _parts "." PELLORY_FILE_VERSION)
list(JOIN _parts "," PELLORY_FILE_VERSION_COMMAS)

# The maker is the "Vosk" of the registry path Software\Vosk\; the year is the release
# date's (text 500020, written year first in English).
set(PELLORY_COMPANY "Vosk")
pellory_lang_text(_release_date 500020 TRANSLATED)
string(REGEX MATCH "^[0-9][0-9][0-9][0-9]" _year "${_release_date}")
set(PELLORY_COPYRIGHT "Copyright (C) ${_year} ${PELLORY_COMPANY}")

if(NOT PELLORY_VERSION_DIR)
  set(PELLORY_VERSION_DIR "${CMAKE_BINARY_DIR}/generated/version")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/../resources/ProductVersion.h.in"
               "${PELLORY_VERSION_DIR}/ProductVersion.h" @ONLY)
file(CONFIGURE OUTPUT "${PELLORY_VERSION_DIR}/product.env" CONTENT
"PRODUCT_NAME='@PELLORY_PRODUCT_NAME@'
REGISTRY_NAME='@PELLORY_REGISTRY_NAME@'
VERSION_TEXT='@PELLORY_VERSION_TEXT@'
FILE_VERSION='@PELLORY_FILE_VERSION@'
COMPANY='@PELLORY_COMPANY@'
COPYRIGHT='@PELLORY_COPYRIGHT@'
" @ONLY)
