# Run by CPack once it has made the host's .deb: the arm64 build's .deb, from
# the same install rules by that build's own CPack configuration, made in its
# folder (CPack's scratch folder there is its own) and put beside the host's,
# then handed to the scripts after this one (after_packing.cmake) as one of
# this generator's packages.
file(GLOB packages ${CPACK_QUORVANE_ARM64_DIR}/*.deb)
if(packages)
  file(REMOVE ${packages})
endif()
execute_process(COMMAND ${CPACK_QUORVANE_CPACK} --config ${CPACK_QUORVANE_ARM64_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CPACK_QUORVANE_ARM64_DIR}
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB packages ${CPACK_QUORVANE_ARM64_DIR}/*.deb)
file(COPY ${packages} DESTINATION ${CPACK_QUORVANE_PACKAGES_DIR})
foreach(package IN LISTS packages)
  get_filename_component(name ${package} NAME)
  list(APPEND CPACK_PACKAGE_FILES ${CPACK_QUORVANE_PACKAGES_DIR}/${name})
endforeach()
