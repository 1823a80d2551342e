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
# Batches never cross a folder: each folder's sources, in name order, are cut
# into batches of ZORVI_UNITY_BATCH_SIZE. A file added to one folder then moves
# only that folder's batches, so file-local names need to differ only from
# those of their own folder's files.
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
  set(folder_seen)
  foreach(path IN LISTS batched_paths)
    cmake_path(GET path PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder_name)
    string(MAKE_C_IDENTIFIER "${folder_name}" folder_id)
    if(NOT DEFINED count_${folder_id})
      set(count_${folder_id} 0)
    endif()
    math(EXPR batch "${count_${folder_id}} / ${ZORVI_UNITY_BATCH_SIZE}")
    math(EXPR count_${folder_id} "${count_${folder_id}} + 1")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${folder_id}_${batch}")
  endforeach()
endfunction()

# Applies the exclusions to every target defined in `directory` and below.
function(zorvi_unity_exclusions directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    zorvi_unity_exclude_in(${target})
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    zorvi_unity_exclusions(${subdirectory})
  endforeach()
endfunction()
