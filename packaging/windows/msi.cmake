# Makes one Windows program's installer with msitools' wixl, from the folder
# its zip holds (quorvane.exe and README.txt, whose advice on running and
# removing the program is swapped for an installed program's, installed.txt):
#   cmake -DFOLDER=DIR -DVERSION=1.00 -DARCH=x86_64|i686 -DICON=quorvane.ico
#         -DDESCRIPTION=TEXT -DSOURCE_DATE_EPOCH=SECONDS -DOUTPUT=FILE.msi -P msi.cmake
# Run by CPack with the zips (msi_packages.cmake), and by the tests to make
# an older version of the same package.
foreach(name IN ITEMS FOLDER VERSION ARCH ICON DESCRIPTION SOURCE_DATE_EPOCH OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "msi.cmake: set -D${name}")
  endif()
endforeach()
find_program(WIXL wixl)
if(NOT WIXL)
  message(FATAL_ERROR "wixl not found: install Debian's wixl package to make the .msi files")
endif()

# Windows Installer compares versions as numbers: 1.00 is 1.0.0, 1.05 is
# 1.5.0, 1.10 is 1.10.0.
string(REPLACE "." ";" parts "${VERSION}")
list(APPEND parts 0 0)
list(SUBLIST parts 0 3 parts)
set(numbers "")
foreach(part IN LISTS parts)
  math(EXPR number "${part}")
  list(APPEND numbers ${number})
endforeach()
list(JOIN numbers "." MSI_VERSION)

# One UpgradeCode per architecture for every version: what ties a newer
# package to the one it replaces. The other codes follow from it, the
# product's with the version, the components' with the file alone.
set(upgrade_code_x86_64 5F083963-7E0C-410D-B124-D6315955BA45)
set(upgrade_code_i686 CCD31952-1CF2-49FF-A127-7CD6DB06808A)
if(ARCH STREQUAL "x86_64")
  set(MSI_UPGRADE_CODE ${upgrade_code_x86_64})
  set(MSI_OTHER_UPGRADE_CODE ${upgrade_code_i686})
  set(MSI_OTHER_ARCH_NAME 32-bit)
  set(wixl_arch x64)
  set(MSI_PROGRAM_FILES ProgramFiles64Folder)
  set(MSI_WIN64 yes)
  set(MSI_ARCH_NAME 64-bit)
elseif(ARCH STREQUAL "i686")
  set(MSI_UPGRADE_CODE ${upgrade_code_i686})
  set(MSI_OTHER_UPGRADE_CODE ${upgrade_code_x86_64})
  set(MSI_OTHER_ARCH_NAME 64-bit)
  set(wixl_arch x86)
  set(MSI_PROGRAM_FILES ProgramFilesFolder)
  set(MSI_WIN64 no)
  set(MSI_ARCH_NAME 32-bit)
else()
  message(FATAL_ERROR "msi.cmake: no installer for ${ARCH}")
endif()
string(UUID MSI_PRODUCT_CODE NAMESPACE ${MSI_UPGRADE_CODE} NAME "product ${MSI_VERSION}" TYPE SHA1 UPPER)
string(UUID MSI_PROGRAM_COMPONENT NAMESPACE ${MSI_UPGRADE_CODE} NAME "quorvane.exe" TYPE SHA1 UPPER)
string(UUID MSI_README_COMPONENT NAMESPACE ${MSI_UPGRADE_CODE} NAME "README.txt" TYPE SHA1 UPPER)
string(UUID MSI_FOLDER_COMPONENT NAMESPACE ${MSI_UPGRADE_CODE} NAME "InstallDir" TYPE SHA1 UPPER)

# The entry's link: the home page the software-centre listing gives.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/HomePage.cmake)
quorvane_home_page(MSI_HOME_PAGE)

# The cabinet dates each file by its time in the local time zone: copies
# dated SOURCE_DATE_EPOCH, packed in UTC.
set(scratch ${OUTPUT}.files)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
file(COPY ${FOLDER}/quorvane.exe ${ICON} DESTINATION ${scratch})
# The readme's paragraph on running it from its folder and deleting that
# gives way to an installed program's. (file(READ) drops the carriage
# returns, which configure_file puts back.)
file(READ ${FOLDER}/README.txt readme)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installed.txt ${scratch}/installed.txt @ONLY)
file(READ ${scratch}/installed.txt installed)
string(REGEX REPLACE "\n$" "" installed "${installed}")
string(REGEX MATCH "To run it, double-click[^\n]*(\n[^\n]+)*" zip_advice "${readme}")
if(NOT zip_advice)
  message(FATAL_ERROR "msi.cmake: no paragraph \"To run it, double-click ...\" in ${FOLDER}/README.txt")
endif()
string(REPLACE "${zip_advice}" "${installed}" readme "${readme}")
file(WRITE ${scratch}/installed.txt "${readme}")
configure_file(${scratch}/installed.txt ${scratch}/README.txt @ONLY NEWLINE_STYLE CRLF)
file(REMOVE ${scratch}/installed.txt)
execute_process(COMMAND touch -d @${SOURCE_DATE_EPOCH} ${scratch}/quorvane.exe ${scratch}/README.txt
  COMMAND_ERROR_IS_FATAL ANY)
# wixl finds the files by names relative to the folder it runs in.
get_filename_component(MSI_ICON ${ICON} NAME)
# The project's description, as a sentence: "Leet text converter with ...".
string(SUBSTRING "${DESCRIPTION}" 0 1 first)
string(SUBSTRING "${DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(MSI_DESCRIPTION "${first}${rest}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvane.wxs.in ${scratch}/quorvane.wxs @ONLY)

execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}
    ${WIXL} -a ${wixl_arch} -o ${OUTPUT} quorvane.wxs
  WORKING_DIRECTORY ${scratch}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/../normalize_package.py ${OUTPUT} ${SOURCE_DATE_EPOCH}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${scratch})
