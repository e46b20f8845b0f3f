# suite_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# One GoogleTest executable, its tests discovered at test time. GUI suites get a
# QApplication-owning main and must run inside an X server (test.sh arranges it).
function(suite_test name)
  cmake_parse_arguments(ST "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ST_SOURCES})
  if(ST_GUI)
    target_link_libraries(${name} PRIVATE ${ST_LIBS} test_gui_main GTest::gtest Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${ST_LIBS} test_support GTest::gtest GTest::gtest_main)
  endif()
  # Discovery flattens a list-valued ENVIRONMENT, so only one variable goes
  # here; test.sh also exports SUITE_BINARY_DIR (where tests leave pictures).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# suite_bench(<name> SOURCES <files...> LIBS <targets...> [GUI])
# GUI benchmarks get a QApplication-owning main and run inside an X server.
function(suite_bench name)
  cmake_parse_arguments(SB "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${SB_SOURCES})
  if(SB_GUI)
    target_link_libraries(${name} PRIVATE ${SB_LIBS} bench_gui_main benchmark::benchmark)
  else()
    target_link_libraries(${name} PRIVATE ${SB_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
