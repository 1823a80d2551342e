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

function(zorvi_unity_exclude_in target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    file(STRINGS ${path} macro_includes REGEX "${zorvi_unity_macro_headers}")
    if(macro_includes OR relative IN_LIST zorvi_unity_alone)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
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
