# Included by after_packing.cmake once the packages are rewritten for the
# last time: each installer among them signed (authenticode.cmake). When one
# fails, no package of this generator is left under its release name: CPack
# would still copy the zips out of its own folder, so they go there too.
set(installers ${CPACK_PACKAGE_FILES})
list(FILTER installers INCLUDE REGEX "\\.msi$")
foreach(installer IN LISTS installers)
  get_filename_component(name ${installer} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSETTINGS=${CPACK_QUORVANE_AUTHENTICODE}
      -DFILE=${installer} -DRELEASE_FILE=${name}
      -P ${CMAKE_CURRENT_LIST_DIR}/authenticode.cmake
    RESULT_VARIABLE failed)
  if(failed)
    foreach(package IN LISTS CPACK_PACKAGE_FILES)
      get_filename_component(packed ${package} NAME)
      file(REMOVE ${package} ${CPACK_PACKAGE_DIRECTORY}/${packed})
    endforeach()
    message(FATAL_ERROR "Authenticode: ${name} not signed, so no package is made")
  endif()
endforeach()
