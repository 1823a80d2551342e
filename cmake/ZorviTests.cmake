# Registers a GoogleTest executable with CTest as a few shards rather than one
# process per test: process start-up (slow under the sanitizers) would
# otherwise dominate the run as the suites grow.
function(zorvi_add_gtest target)
  cmake_parse_arguments(ARG "" "SHARDS;LABEL" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 4)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}.${index} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target}.${index} PROPERTIES
      LABELS "${ARG_LABEL}"
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index};${ARG_ENVIRONMENT}")
  endforeach()
endfunction()

# Qt's test library names the build folder in every file of a target that
# links it (for QFINDTESTDATA, which these tests do not use). Naming the
# source folder instead keeps the compiled tests the same in every build
# folder, so builds in other folders (another clone or worktree) take them
# from the compiler cache.
function(zorvi_tests_beside_any_build target)
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
