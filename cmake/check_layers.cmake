# Fails when a file of one layer includes a header of a layer it may not use.
# Run as a build step:
#   cmake -DLAYER=<folder> -DALLOWED=<folders, comma-separated> -DROOT=<source dir>
#         -DSTAMP=<file> -P check_layers.cmake
# Only quoted or bracketed includes that start with a game folder are checked;
# system and library headers pass.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
list(REMOVE_ITEM ALLOWED "")
set(CHECKED engine frame sector meta galactic app harness tests)
file(GLOB_RECURSE files "${ROOT}/${LAYER}/*.cpp" "${ROOT}/${LAYER}/*.h")
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][A-Za-z_]+/")
  set(n 0)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[\"<]([A-Za-z_]+)/" m "${line}")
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
