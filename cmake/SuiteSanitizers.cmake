# Instrumented builds, each in a build folder of its own.
#
# SUITE_SANITIZE: AddressSanitizer + UndefinedBehaviorSanitizer (gcc or clang) for
# the whole suite; any finding ends the program with an error (tools/sanitizers.sh
# holds the run-time options; ./test.sh --sanitize builds and runs the tests).
# SUITE_FUZZ: the libFuzzer programs under fuzz/ (clang only), every library
# instrumented for coverage and with both sanitizers (tools/fuzz.sh).
option(SUITE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SUITE_FUZZ "Build the libFuzzer programs of fuzz/ (needs clang)" OFF)

if(SUITE_SANITIZE OR SUITE_FUZZ)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(SUITE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SUITE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
