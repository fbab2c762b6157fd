# Fails when a file of one layer includes a header of a layer it may not use.
# Run as a build step:
#   cmake -DLAYER=<folder> -DALLOWED=<folders, comma-separated> -DROOT=<source dir>
#         -DSTAMP=<file> -P check_layers.cmake
# Every quoted or bracketed include is judged by the file it names: the path
# is resolved (".", "..") against the including file's folder when it exists
# there, and against the source root otherwise, as the compiler's search
# order finds it; the first folder of the result under the root is the layer
# it reaches. So "../sector/state.h" and "galactic/../sector/state.h" are
# judged as "sector/state.h". System and library headers (resolving to no
# game folder) pass.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
list(REMOVE_ITEM ALLOWED "")
set(CHECKED engine frame sector meta galactic app harness tests)
file(GLOB_RECURSE files "${ROOT}/${LAYER}/*.cpp" "${ROOT}/${LAYER}/*.h")
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  get_filename_component(here "${f}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "([\"<])([^\">]+)[\">]" m "${line}")
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    # A quoted include is looked up beside the file first; both forms then
    # look in the root (the include directory every layer shares).
    set(resolved "")
    if(quote STREQUAL "\"")
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${here}" NORMALIZE OUTPUT_VARIABLE beside)
      if(EXISTS "${beside}")
        set(resolved "${beside}")
      endif()
    endif()
    if(NOT resolved)
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${ROOT}" NORMALIZE OUTPUT_VARIABLE resolved)
    endif()
    cmake_path(IS_PREFIX ROOT "${resolved}" NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH rel_target "${ROOT}" "${resolved}")
    string(REGEX MATCH "^([^/]+)/" m2 "${rel_target}")
    set(dir "${CMAKE_MATCH_1}")
    if(dir IN_LIST CHECKED AND NOT dir IN_LIST ALLOWED)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${line}" line)
      string(APPEND bad "  ${rel}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" ", " allowed_text "${ALLOWED}")
  message(FATAL_ERROR "${LAYER}/ may include only ${allowed_text}; these includes cross the layers:\n${bad}")
endif()
file(WRITE "${STAMP}" "")
