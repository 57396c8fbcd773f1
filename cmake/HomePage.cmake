# quorvane_home_page(VAR): the project's home page, as the software-centre
# listing gives it, for what else links to it (the Windows installers'
# entry, the Authenticode signatures). Included by configure and by -P scripts.
function(quorvane_home_page var)
  set(listing ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/linux/io.github.marbeck.quorvane.metainfo.xml.in)
  file(STRINGS ${listing} line REGEX "<url type=\"homepage\">")
  string(REGEX REPLACE ".*<url type=\"homepage\">([^<]+)</url>.*" "\\1" page "${line}")
  if(NOT page MATCHES "^https://[^ ]+$")
    message(FATAL_ERROR "no home page in ${listing} (${line})")
  endif()
  set(${var} ${page} PARENT_SCOPE)
endfunction()
