# Unity builds compile a target's sources in batches. Some sources cannot share
# a batch: they compile alone (SKIP_UNITY_BUILD_INCLUSION).
#  - Sources that include a C header defining macros with everyday names
#    (Xlib's None, Bool, Status and Always; the input layer's KEY_*; GLib's)
#    would break every file batched after them. They are found by their
#    includes, so new ones need no listing.
#  - zorvi_unity_alone lists, relative to the source tree, any other file
#    whose clash with its neighbours cannot be renamed away, e.g.
#    "Tests/DictationAppTests/Adapters/Service/ServerClientTests.cpp".
set(zorvi_unity_alone)
set(zorvi_unity_macro_headers "^#include <(X11/|xcb/|libevdev|linux/input|atspi|glib|gio/|gtk/|gdk/)")

#
# A batch parses the heavy headers (GoogleTest, Qt, nlohmann-json) once: that
# alone costs several seconds, so many small batches cost more than their own
# code. Batches hold a folder's sources whole: a folder's sources, in name
# order, are cut into batches of ZORVI_UNITY_BATCH_SIZE, and folders smaller
# than that are packed, in path order, into shared batches of up to that size.
# A file added to one folder moves only the batches from its own onwards, and
# file-local names need to differ from those of the folders packed beside
# their own (a clash shows as a redefinition in the batch's compile).
function(zorvi_unity_exclude_in target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(batched_paths)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    file(STRINGS ${path} macro_includes REGEX "${zorvi_unity_macro_headers}")
    if(macro_includes OR relative IN_LIST zorvi_unity_alone)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      list(APPEND batched_paths ${path})
    endif()
  endforeach()
  list(SORT batched_paths)
  # Each folder's sources, in order.
  set(folders)
  foreach(path IN LISTS batched_paths)
    cmake_path(GET path PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED files_${key})
      list(APPEND folders ${folder})
    endif()
    list(APPEND files_${key} ${path})
  endforeach()
  set(batch_name)
  set(batch_count 0)
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(LENGTH files_${key} folder_count)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder_name)
    string(MAKE_C_IDENTIFIER "${folder_name}" folder_id)
    if(folder_count GREATER_EQUAL ZORVI_UNITY_BATCH_SIZE)
      # A large folder is cut into batches of its own.
      set(index 0)
      foreach(path IN LISTS files_${key})
        math(EXPR batch "${index} / ${ZORVI_UNITY_BATCH_SIZE}")
        math(EXPR index "${index} + 1")
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${folder_id}_${batch}")
      endforeach()
      continue()
    endif()
    math(EXPR together "${batch_count} + ${folder_count}")
    if(NOT batch_name OR together GREATER ZORVI_UNITY_BATCH_SIZE)
      # A packed batch is named after its first folder.
      set(batch_name "${folder_id}")
      set(batch_count 0)
    endif()
    math(EXPR batch_count "${batch_count} + ${folder_count}")
    foreach(path IN LISTS files_${key})
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${batch_name}")
    endforeach()
  endforeach()
endfunction()

# Applies the exclusions to every target defined in `directory` and below.
# Every target defined in `directory` and the folders below it, into `out`.
function(zorvi_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    zorvi_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zorvi_unity_exclusions directory)
  zorvi_targets_below(${directory} targets)
  foreach(target IN LISTS targets)
    zorvi_unity_exclude_in(${target})
  endforeach()
endfunction()
