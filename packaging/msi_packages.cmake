# Run by CPack once it has made the zips: each Windows program's installer,
# made by wixl from the same staged folder as its zip (windows/msi.cmake),
# put beside the zips and handed to the scripts after this one
# (after_packing.cmake) as one of this generator's packages.
foreach(arch IN LISTS CPACK_QUORVANE_WINDOWS_ARCHES)
  set(name quorvane-${CPACK_PACKAGE_VERSION}-windows-${arch})
  file(GLOB_RECURSE staged "${CPACK_TOPLEVEL_DIRECTORY}/*/windows-${arch}/${name}/quorvane.exe")
  list(LENGTH staged found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "the staged ${name}/quorvane.exe: found ${found} (${staged})")
  endif()
  get_filename_component(folder ${staged} DIRECTORY)
  set(package ${CPACK_PACKAGE_DIRECTORY}/${name}.msi)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DVERSION=${CPACK_PACKAGE_VERSION} -DARCH=${arch}
      -DICON=${CPACK_QUORVANE_ICON} "-DDESCRIPTION=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}"
      -DSOURCE_DATE_EPOCH=${CPACK_QUORVANE_SOURCE_DATE_EPOCH} -DOUTPUT=${package}
      -P ${CPACK_QUORVANE_SOURCE_DIR}/packaging/windows/msi.cmake
    COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND CPACK_PACKAGE_FILES ${package})
endforeach()
