# Run by CPack once it has made the host's .deb: the arm64 build's .deb,
# from the same install rules, the cross build's own CPack configuration.
execute_process(COMMAND ${CPACK_QUORVANE_ARM64_CPACK} COMMAND_ERROR_IS_FATAL ANY)
