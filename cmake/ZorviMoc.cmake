# Runs moc for every target with AUTOMOC through cmake/moc-own-headers.sh.in,
# which gives it only our own and Qt's include folders (see the script for why).
# ZORVI_MOC_OWN_HEADERS=OFF runs Qt's moc as it is.
option(ZORVI_MOC_OWN_HEADERS "Run moc with our own and Qt's include folders only" ON)

function(zorvi_moc_own_headers directory)
  if(NOT ZORVI_MOC_OWN_HEADERS OR NOT TARGET Qt6::moc)
    return()
  endif()
  set(wrapper ${PROJECT_BINARY_DIR}/moc-own-headers)
  get_target_property(ZORVI_MOC Qt6::moc IMPORTED_LOCATION)
  get_target_property(ZORVI_QT_HEADERS Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(GET ZORVI_QT_HEADERS 0 qt_core_headers)
  cmake_path(GET qt_core_headers PARENT_PATH ZORVI_QT_HEADERS)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-own-headers.sh.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  zorvi_targets_below(${directory} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
