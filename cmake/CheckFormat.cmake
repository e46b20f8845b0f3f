# cmake -DCLANG_FORMAT=<program> -DTOP=<source dir> -P CheckFormat.cmake
# Fails when a C++ source or header of the suite differs from what clang-format makes
# of it with the root .clang-format. Only clang-format 14 is trusted: other versions
# format some constructs differently, so the check is skipped with them.
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  message("SKIP: the style is kept with clang-format 14; found ${version}")
  return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${TOP}
  ${TOP}/*.cpp ${TOP}/*.h ${TOP}/*.hpp ${TOP}/*.cc)
# Build folders and hidden folders are not sources.
list(FILTER files EXCLUDE REGEX "(^|/)(build[^/]*|\\.[^/]*)/")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
  WORKING_DIRECTORY ${TOP} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Sources differ from .clang-format; run clang-format -i on the files above.")
endif()
