# cmake -DTOP=<source dir> -P CheckFileNames.cmake
# Fails when two files or folders of the tree differ only in letter case: a
# checkout on a case-insensitive file system would keep only one of them.
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE ${TOP} ${TOP}/*)
# Build folders and hidden folders are not part of the tree.
list(FILTER paths EXCLUDE REGEX "(^|/)(build[^/]*|\\.[^/]*)(/|$)")
list(TRANSFORM paths TOLOWER OUTPUT_VARIABLE folded)
list(SORT folded)
set(previous "")
set(clashes "")
foreach(path IN LISTS folded)
  if(path STREQUAL previous)
    list(APPEND clashes "${path}")
  endif()
  set(previous "${path}")
endforeach()
if(clashes)
  list(JOIN clashes "\n  " text)
  message(FATAL_ERROR "Names that another name of the tree repeats in a different letter case:\n  ${text}")
endif()
