# Registers a GoogleTest executable with CTest as a few shards rather than one
# process per test: process start-up (slow under the sanitizers) would
# otherwise dominate the run as the suites grow.
#
# Under the sanitizers, LeakSanitizer's suppressions (Tests/lsan-suppressions.txt)
# name functions inside D-Bus and accessibility libraries built without frame
# pointers: only a full unwind at each allocation reaches them. Programs that
# never leak there (these, and the snapshot mode's) walk their
# allocation stacks by frame pointers instead, at about half the processor time.
set(zorvi_frame_pointer_unwind)
if(ZORVI_SANITIZE)
  set(zorvi_frame_pointer_unwind "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=1")
endif()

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
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index};${zorvi_frame_pointer_unwind};${ARG_ENVIRONMENT}")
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
