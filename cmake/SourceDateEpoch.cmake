# The one time every release artifact states where its format asks for one
# (the PE header, archive entries): SOURCE_DATE_EPOCH, so that two builds of
# the same source give the same bytes. In order: the value the driving build
# passed down, the caller's SOURCE_DATE_EPOCH, the date a release's source
# archive carries (packaging/source_archive.sh), the last commit's time, and
# else the day of the newest release in CHANGELOG.md.
if(NOT QUORVANE_SOURCE_DATE_EPOCH)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUORVANE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  elseif(EXISTS ${PROJECT_SOURCE_DIR}/source-date-epoch)
    # Before git: an archive unpacked inside a packager's own repository
    # would otherwise take that repository's last commit.
    file(STRINGS ${PROJECT_SOURCE_DIR}/source-date-epoch QUORVANE_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE QUORVANE_SOURCE_DATE_EPOCH
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit or checkout dates the next build anew.
      foreach(moved IN ITEMS HEAD logs/HEAD)
        if(git_dir AND EXISTS ${git_dir}/${moved})
          set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/${moved})
        endif()
      endforeach()
    endif()
    if(NOT QUORVANE_SOURCE_DATE_EPOCH)
      # Noon UTC of that day, as the Debian changelog made from it says.
      file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md heading REGEX "^## " LIMIT_COUNT 1 ENCODING UTF-8)
      string(REGEX REPLACE ".* ([0-9]+-[0-9]+-[0-9]+) *$" "\\1" released "${heading}")
      execute_process(COMMAND date -u -d "${released} 12:00 UTC" +%s
        OUTPUT_VARIABLE QUORVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
  endif()
endif()
if(NOT QUORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not '${QUORVANE_SOURCE_DATE_EPOCH}'")
endif()
# For whoever rebuilds this build's release to compare it.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/source-date-epoch CONTENT "${QUORVANE_SOURCE_DATE_EPOCH}\n")
