# Authenticode signatures on the Windows programs and installers, where the
# releaser names a certificate; or, to rebuild a signed release, the
# release's own signatures put on this build's files. With none of these
# set nothing is signed. The work is packaging/windows/authenticode.cmake's:
# here the options, and the step that signs each program the cross builds
# make, before any package is made from it.
set(QUORVANE_AUTHENTICODE_CERT "" CACHE FILEPATH
  "PEM file with the Authenticode signing certificate and its chain; nothing is signed when empty")
set(QUORVANE_AUTHENTICODE_KEY "" CACHE STRING
  "The signing certificate's private key: a PEM file, or a pkcs11: URI of a key in a token")
set(QUORVANE_AUTHENTICODE_PKCS11_MODULE "" CACHE FILEPATH
  "The token's PKCS#11 module, for a pkcs11: key")
set(QUORVANE_AUTHENTICODE_TIMESTAMP_URL "" CACHE STRING
  "An RFC 3161 timestamp server's URL, so that signatures outlive the certificate")
set(QUORVANE_AUTHENTICODE_SIGNATURES "" CACHE PATH
  "A folder holding a signed release: its signatures put on this build's files instead of signing")

set(QUORVANE_AUTHENTICODE "")  # the settings file, when anything is signed
if(QUORVANE_AUTHENTICODE_SIGNATURES OR QUORVANE_AUTHENTICODE_CERT OR QUORVANE_AUTHENTICODE_KEY)
  if(QUORVANE_AUTHENTICODE_SIGNATURES AND (QUORVANE_AUTHENTICODE_CERT OR QUORVANE_AUTHENTICODE_KEY))
    message(FATAL_ERROR "QUORVANE_AUTHENTICODE_SIGNATURES takes a release's signatures instead of signing: "
      "set it or QUORVANE_AUTHENTICODE_CERT and _KEY, not both")
  endif()
  if(NOT QUORVANE_AUTHENTICODE_SIGNATURES AND NOT (QUORVANE_AUTHENTICODE_CERT AND QUORVANE_AUTHENTICODE_KEY))
    message(FATAL_ERROR "signing needs both QUORVANE_AUTHENTICODE_CERT and QUORVANE_AUTHENTICODE_KEY")
  endif()
  find_program(QUORVANE_OSSLSIGNCODE osslsigncode)
  if(NOT QUORVANE_OSSLSIGNCODE)
    message(FATAL_ERROR "osslsigncode not found: install Debian's osslsigncode package to sign")
  endif()
  # The page a signature's details link to: the one the app stores show.
  include(${CMAKE_CURRENT_LIST_DIR}/HomePage.cmake)
  quorvane_home_page(homepage)
  # In a file rather than on command lines: a pkcs11: URI holds semicolons.
  set(QUORVANE_AUTHENTICODE ${CMAKE_BINARY_DIR}/authenticode-settings.cmake)
  file(CONFIGURE OUTPUT ${QUORVANE_AUTHENTICODE} @ONLY CONTENT [[
set(OSSLSIGNCODE [==[@QUORVANE_OSSLSIGNCODE@]==])
set(CERT [==[@QUORVANE_AUTHENTICODE_CERT@]==])
set(KEY [==[@QUORVANE_AUTHENTICODE_KEY@]==])
set(PKCS11_MODULE [==[@QUORVANE_AUTHENTICODE_PKCS11_MODULE@]==])
set(TIMESTAMP_URL [==[@QUORVANE_AUTHENTICODE_TIMESTAMP_URL@]==])
set(SIGNATURES [==[@QUORVANE_AUTHENTICODE_SIGNATURES@]==])
set(NAME [==[Quorvane]==])
set(HOME_PAGE [==[@homepage@]==])
set(SOURCE_DATE_EPOCH @QUORVANE_SOURCE_DATE_EPOCH@)
set(VERSION @PROJECT_VERSION@)
]])
endif()
# For the installers, signed once made (packaging/after_packing.cmake).
set(CPACK_QUORVANE_AUTHENTICODE "${QUORVANE_AUTHENTICODE}")

# quorvane_authenticode_program(CROSS_BUILD ARCH EXE): signs the program
# each time the cross build has made it anew. Once signing is turned off,
# the signed program is removed, to be linked again unsigned.
function(quorvane_authenticode_program cross_build arch exe)
  if(QUORVANE_AUTHENTICODE)
    ExternalProject_Add_Step(${cross_build} authenticode
      COMMAND ${CMAKE_COMMAND} -DSETTINGS=${QUORVANE_AUTHENTICODE} -DFILE=${exe}
        -DRELEASE_FILE=quorvane-${PROJECT_VERSION}-windows-${arch}.zip -DPACKAGES_DIR=${CMAKE_BINARY_DIR}
        -P ${PROJECT_SOURCE_DIR}/packaging/windows/authenticode.cmake
      COMMENT "Authenticode: ${exe}"
      DEPENDEES build DEPENDERS install ALWAYS TRUE)
  elseif(EXISTS ${exe}.authenticode)
    file(REMOVE ${exe} ${exe}.authenticode ${exe}.unsigned)
  endif()
endfunction()
