# Run by CPack after each generator, with the packages it made in
# CPACK_PACKAGE_FILES: takes out of each what says who packed it and how,
# makes the source archive (the same bytes whichever generator makes it)
# and the buildinfo (where and with what the release was built), then lists
# every package in SHA256SUMS beside them, in the form `sha256sum -c` reads,
# and signs that list where a key is named.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND python3 ${CPACK_QUORVANE_SOURCE_DIR}/packaging/normalize_package.py
      ${package} ${CPACK_QUORVANE_SOURCE_DATE_EPOCH}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Signed only now: a signature would not survive the rewrite above.
if(CPACK_QUORVANE_AUTHENTICODE)
  include(${CPACK_QUORVANE_SOURCE_DIR}/packaging/windows/sign_installers.cmake)
endif()
set(summed ${CPACK_PACKAGE_FILES})
if(CPACK_QUORVANE_SOURCE_ARCHIVE)
  execute_process(COMMAND ${CPACK_QUORVANE_SOURCE_DIR}/packaging/source_archive.sh
      ${CPACK_QUORVANE_SOURCE_DIR} ${CPACK_PACKAGE_VERSION} ${CPACK_QUORVANE_SOURCE_DATE_EPOCH}
      ${CPACK_QUORVANE_SOURCE_ARCHIVE}
    COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND summed ${CPACK_QUORVANE_SOURCE_ARCHIVE})
  set(buildinfo ${CPACK_PACKAGE_DIRECTORY}/quorvane-${CPACK_PACKAGE_VERSION}.buildinfo)
  execute_process(COMMAND ${CPACK_QUORVANE_SOURCE_DIR}/packaging/buildinfo.sh
      ${CPACK_QUORVANE_SOURCE_DIR} ${CPACK_PACKAGE_DIRECTORY} ${CPACK_PACKAGE_VERSION}
      ${CPACK_QUORVANE_SOURCE_DATE_EPOCH} ${buildinfo}
    COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND summed ${buildinfo})
endif()

# The generators run one after another: keep the lines of the others'
# packages that are still there, and write this one's afresh. Its packages
# are hashed where CPACK_PACKAGE_FILES names them: CPack copies them into the
# package folder only after this script.
set(sums ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS)
set(lines "")
if(EXISTS ${sums})
  file(STRINGS ${sums} lines)
endif()
list(FILTER lines INCLUDE REGEX "^[0-9a-f]+  .+$")
set(kept "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
  if(EXISTS ${CPACK_PACKAGE_DIRECTORY}/${name})
    list(APPEND kept "${name}|${line}")
  endif()
endforeach()
foreach(package IN LISTS summed)
  get_filename_component(name ${package} NAME)
  file(SHA256 ${package} hash)
  string(REPLACE "." "\\." pattern "${name}")
  list(FILTER kept EXCLUDE REGEX "^${pattern}\\|")
  list(APPEND kept "${name}|${hash}  ${name}")
endforeach()
list(SORT kept)
list(TRANSFORM kept REPLACE "^[^|]+\\|" "")
list(JOIN kept "\n" text)
file(WRITE ${sums} "${text}\n")

# A signature is of one list: an old one would not match the new.
file(REMOVE ${sums}.asc)
if(CPACK_QUORVANE_SIGNING_KEY)
  execute_process(COMMAND ${CPACK_QUORVANE_SOURCE_DIR}/packaging/sign_sums.sh
      ${sums} ${CPACK_QUORVANE_SIGNING_KEY}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
