# Puts an Authenticode signature on one Windows program or installer, in place:
#   cmake -DSETTINGS=authenticode-settings.cmake -DFILE=F -DRELEASE_FILE=NAME
#         [-DPACKAGES_DIR=DIR] -P authenticode.cmake
# FILE is signed with the releaser's certificate; or, where SETTINGS names a
# release's folder (SIGNATURES), it gets the signature of the same file in
# that release: RELEASE_FILE there, the installer itself or the zip holding
# the program. The result must then be the release's file byte for byte:
# a signature that does not fit is refused, naming the file.
# A program (.exe) is signed each time the build makes it anew: its
# unsigned bytes are kept as FILE.unsigned and what was signed is recorded in
# FILE.authenticode, so that a build with nothing new signs nothing.
# Whatever fails removes FILE, and for a program the Windows packages in
# PACKAGES_DIR: never an unsigned file where a signed one was asked for.
foreach(name IN ITEMS SETTINGS FILE RELEASE_FILE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "authenticode.cmake: set -D${name}")
  endif()
endforeach()
include(${SETTINGS})
get_filename_component(file_name ${FILE} NAME)
set(signed ${FILE}.new)

# refuse(CAUSE [OUTPUT]): stops, naming the file and the cause, with what
# osslsigncode said (a PIN given in the key's URI left out).
function(refuse cause)
  file(REMOVE ${FILE} ${FILE}.unsigned ${FILE}.authenticode ${signed} ${FILE}.sig)
  if(PACKAGES_DIR)  # and the Windows packages made before
    file(GLOB made ${PACKAGES_DIR}/quorvane-${VERSION}-windows-*.zip ${PACKAGES_DIR}/quorvane-${VERSION}-windows-*.msi)
    if(made)
      file(REMOVE ${made})
    endif()
  endif()
  file(REMOVE_RECURSE ${FILE}.release)
  string(STRIP "${ARGN}" said)
  if(said)
    string(REPLACE "\n" "\n  " said "\n  ${said}")
  endif()
  string(REGEX REPLACE "pin-value=[^; \n]*" "pin-value=(PIN)" message "${file_name}: ${cause}${said}")
  message(FATAL_ERROR "Authenticode: ${message}")
endfunction()

# What signs: any change to these signs the program again.
file(READ ${SETTINGS} settings)
if(SIGNATURES)
  set(release ${SIGNATURES}/${RELEASE_FILE})
  if(NOT EXISTS ${release})
    refuse("the release's ${RELEASE_FILE}, whose signature it takes, is not in ${SIGNATURES}")
  endif()
  file(SHA256 ${release} hash)
  string(APPEND settings "${hash}\n")
elseif(NOT EXISTS "${CERT}")
  refuse("no certificate file ${CERT} (QUORVANE_AUTHENTICODE_CERT)")
elseif(NOT KEY MATCHES "^pkcs11:" AND NOT EXISTS "${KEY}")
  refuse("no key file ${KEY} (QUORVANE_AUTHENTICODE_KEY)")
elseif(KEY MATCHES "^pkcs11:" AND NOT EXISTS "${PKCS11_MODULE}")
  refuse("a pkcs11: key needs the token's module: no file \"${PKCS11_MODULE}\" (QUORVANE_AUTHENTICODE_PKCS11_MODULE)")
else()
  file(READ ${CERT} certificate)
  string(APPEND settings "${certificate}")
endif()
string(SHA256 settings "${settings}")

set(unsigned ${FILE})
if(FILE MATCHES "\\.exe$")
  set(unsigned ${FILE}.unsigned)
  set(stamp ${FILE}.authenticode)
  set(fresh TRUE)
  if(EXISTS ${stamp} AND EXISTS ${unsigned} AND EXISTS ${FILE})
    file(STRINGS ${stamp} recorded)
    file(SHA256 ${FILE} hash)
    if(recorded MATCHES "^[0-9a-f]+;${hash}$")
      set(fresh FALSE)  # the build's program is the one signed last
      if(recorded MATCHES "^${settings};")
        return()
      endif()
    endif()
  endif()
  if(fresh)
    file(COPY_FILE ${FILE} ${unsigned})
  endif()
endif()

file(REMOVE ${signed})
if(SIGNATURES)
  # The release's own file: the installer, or the program in its zip.
  if(RELEASE_FILE MATCHES "^(.*)\\.zip$")
    file(REMOVE_RECURSE ${FILE}.release)
    file(ARCHIVE_EXTRACT INPUT ${release} DESTINATION ${FILE}.release PATTERNS "${CMAKE_MATCH_1}/${file_name}")
    set(release ${FILE}.release/${CMAKE_MATCH_1}/${file_name})
    if(NOT EXISTS ${release})
      refuse("the release's ${RELEASE_FILE} holds no ${CMAKE_MATCH_1}/${file_name}")
    endif()
  endif()
  execute_process(COMMAND ${OSSLSIGNCODE} extract-signature -in ${release} -out ${FILE}.sig
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    refuse("the release's ${RELEASE_FILE} carries no signature to take" "${said}")
  endif()
  # attach-signature also checks the signer's chain against the system's
  # roots, and says "Failed" where it does not know the root; whether the
  # signature fits is whether the result is the release's file.
  execute_process(COMMAND ${OSSLSIGNCODE} attach-signature -sigin ${FILE}.sig -in ${unsigned} -out ${signed}
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(same 1)
  if(EXISTS ${signed})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${signed} ${release} RESULT_VARIABLE same)
  endif()
  if(same)
    string(REGEX MATCHALL "[^\n]*(MISMATCH|[Ff]ailed|rror)[^\n]*" said "${said}")
    list(REMOVE_DUPLICATES said)
    list(JOIN said "\n" said)
    refuse("the signature of the release's ${RELEASE_FILE} does not fit this build's file: \
not the release's bytes once attached (a changed file, or one from another release)" "${said}")
  endif()
  file(REMOVE_RECURSE ${FILE}.sig ${FILE}.release)
else()
  set(options "")
  if(PKCS11_MODULE)
    list(APPEND options -pkcs11module ${PKCS11_MODULE})
  endif()
  if(TIMESTAMP_URL)
    list(APPEND options -ts ${TIMESTAMP_URL})
  endif()
  # One signing at a time: the programs' steps run in parallel, and a
  # token serves one at a time (SoftHSM2's says "No matching initialized
  # token" to the second). Released as this script ends.
  file(LOCK ${SETTINGS}.lock TIMEOUT 600)
  # The key quoted: a pkcs11: URI's semicolons are not a list's.
  execute_process(COMMAND ${OSSLSIGNCODE} sign -h sha256 -n ${NAME} -i ${HOME_PAGE} -time ${SOURCE_DATE_EPOCH}
      -certs ${CERT} -key "${KEY}" ${options} -in ${unsigned} -out ${signed}
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed OR NOT EXISTS ${signed})
    if(said MATCHES "PIN incorrect|PIN_INCORRECT|PIN_LEN_RANGE|PIN_LOCKED")
      set(cause "the token refused the PIN")
    elseif(said MATCHES "key values mismatch")
      set(cause "the key ${KEY} is not the certificate's")
    elseif(said MATCHES "HTTP failure|[Tt]imestamp")
      set(cause "no timestamp from ${TIMESTAMP_URL}")
    elseif(said MATCHES "No matching initialized token")
      set(cause "no token at hand holds the key ${KEY}")
    elseif(said MATCHES "private key")
      set(cause "the key ${KEY} could not be read")
    else()
      set(cause "osslsigncode failed")
    endif()
    refuse("${cause}" "${said}")
  endif()
endif()
file(RENAME ${signed} ${FILE})
if(DEFINED stamp)
  file(SHA256 ${FILE} hash)
  file(WRITE ${stamp} "${settings}\n${hash}\n")
endif()
