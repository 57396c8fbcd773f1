# Puts the web edition together in one folder that any static web server can
# serve from any path: the page's own files, the window written into the page
# and its style sheet, both builds' modules, the icons, the question's words,
# each named by its content but for the page and its manifest, and a service
# worker that names the release by the hash of all of them.
#   cmake -DSOURCE=ui/web/page -DFORM=build/web-page/form -DICONS=build/icon/web
#         -DWORDS=question-words.js -DBUILD=build -DVERSION=VERSION -DOUTPUT=build/web -P assemble.cmake
# FORM holds what form_markup wrote from the control table (frmVorbix.html,
# frmVorbix.css); the modules are those of the builds in BUILD/web-*.
# Put together beside OUTPUT, which is replaced only where something changed:
# every build runs this step, also the packages' build while tests serve the
# folder, and a folder written anew would vanish from under them for a moment
# and come back with newer file times.
set(folder ${OUTPUT})
set(OUTPUT ${folder}.new)
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
file(COPY ${SOURCE}/loader.js ${SOURCE}/quorvane.css ${SOURCE}/question.svg
  ${SOURCE}/manifest.webmanifest DESTINATION ${OUTPUT})
file(COPY ${WORDS} DESTINATION ${OUTPUT})
# The window goes where the page marks its place, its places at the end of
# the style sheet: the page paints it before any script runs.
file(READ ${FORM}/frmVorbix.html QUORVANE_WEB_FORM)
string(STRIP "${QUORVANE_WEB_FORM}" QUORVANE_WEB_FORM)
configure_file(${SOURCE}/index.html ${OUTPUT}/index.html @ONLY)
file(READ ${OUTPUT}/index.html page)
string(FIND "${page}" "${QUORVANE_WEB_FORM}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SOURCE}/index.html marks no place for the window (QUORVANE_WEB_FORM)")
endif()
file(READ ${FORM}/frmVorbix.css places)
file(APPEND ${OUTPUT}/quorvane.css "\n${places}")
file(GLOB icons ${ICONS}/*.png)
file(COPY ${icons} DESTINATION ${OUTPUT})
file(GLOB modules ${BUILD}/web-*/ui/web/quorvane-*.js ${BUILD}/web-*/ui/web/quorvane-*.wasm)
file(COPY ${modules} DESTINATION ${OUTPUT})

# Every file but the page, its manifest and the service worker is named by
# its content (NAME.HASH.EXT), and the files that name it are rewritten to
# match, before their own names are taken from their content: a browser's
# HTTP cache then cannot pair one release's glue with another's module, nor
# the page with another release's style sheet. Leaves first: the modules,
# images, style sheet and the question's words; then the glue, which names
# its module and the question's icon; then the loader, which names the glue.
set(texts index.html manifest.webmanifest)
file(GLOB glue RELATIVE ${OUTPUT} ${OUTPUT}/quorvane-*.js)
file(GLOB leaves RELATIVE ${OUTPUT} ${OUTPUT}/*.wasm ${OUTPUT}/*.png ${OUTPUT}/*.svg ${OUTPUT}/*.css
  ${OUTPUT}/question-words.js)
list(SORT glue)
list(SORT leaves)
list(APPEND texts ${glue} loader.js)
foreach(file IN LISTS leaves glue ITEMS loader.js)
  file(SHA256 ${OUTPUT}/${file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(REGEX REPLACE "^(.*)(\\.[^.]+)$" "\\1.${hash}\\2" named ${file})
  file(RENAME ${OUTPUT}/${file} ${OUTPUT}/${named})
  list(REMOVE_ITEM texts ${file})
  foreach(text IN LISTS texts)
    file(READ ${OUTPUT}/${text} content)
    string(REPLACE "\"${file}\"" "\"${named}\"" changed "${content}")
    string(REPLACE "'${file}'" "'${named}'" changed "${changed}")
    if(NOT changed STREQUAL content)
      file(WRITE ${OUTPUT}/${text} "${changed}")
    endif()
  endforeach()
endforeach()

# listing(DIR VAR): each file of DIR by its hash and name, a line each.
function(listing dir var)
  file(GLOB files RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(lines "")
  foreach(file IN LISTS files)
    file(SHA256 ${dir}/${file} hash)
    string(APPEND lines "${hash}  ${file}\n")
  endforeach()
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# The release: the version and a hash over every file's name and content.
listing(${OUTPUT} listing)
file(GLOB files RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(SORT files)
set(quoted "\"./\"")
foreach(file IN LISTS files)
  string(APPEND quoted ", \"${file}\"")
endforeach()
string(SHA256 release "${listing}")
string(SUBSTRING ${release} 0 16 release)
set(QUORVANE_WEB_RELEASE "${VERSION}-${release}")
set(QUORVANE_WEB_FILES "${quoted}")
configure_file(${SOURCE}/service-worker.js.in ${OUTPUT}/service-worker.js @ONLY)

listing(${OUTPUT} new)
set(old "")
if(IS_DIRECTORY ${folder})
  listing(${folder} old)
endif()
if(new STREQUAL old)
  file(REMOVE_RECURSE ${OUTPUT})
else()
  file(REMOVE_RECURSE ${folder})
  file(RENAME ${OUTPUT} ${folder})
endif()
