# Puts the web edition together in one folder that any static web server can
# serve from any path: the page's own files, both builds' modules, the icons,
# and a service worker that names the release by the hash of all of them.
#   cmake -DSOURCE=ui/web/page -DICONS=build/icon/web -DBUILD=build -DVERSION=1.00
#         -DOUTPUT=build/web -P assemble.cmake
# The modules are those of the builds in BUILD/web-*.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
file(COPY ${SOURCE}/index.html ${SOURCE}/loader.js ${SOURCE}/quorvane.css ${SOURCE}/question.svg
  ${SOURCE}/manifest.webmanifest DESTINATION ${OUTPUT})
file(GLOB icons ${ICONS}/*.png)
file(COPY ${icons} DESTINATION ${OUTPUT})
file(GLOB modules ${BUILD}/web-*/ui/web/quorvane-*.js ${BUILD}/web-*/ui/web/quorvane-*.wasm)
file(COPY ${modules} DESTINATION ${OUTPUT})

# The release: the version and a hash over every file's name and content.
file(GLOB files RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(SORT files)
set(listing "")
set(quoted "\"./\"")
foreach(file IN LISTS files)
  file(SHA256 ${OUTPUT}/${file} hash)
  string(APPEND listing "${hash}  ${file}\n")
  string(APPEND quoted ", \"${file}\"")
endforeach()
string(SHA256 release "${listing}")
string(SUBSTRING ${release} 0 16 release)
set(QUORVANE_WEB_RELEASE "${VERSION}-${release}")
set(QUORVANE_WEB_FILES "${quoted}")
configure_file(${SOURCE}/service-worker.js.in ${OUTPUT}/service-worker.js @ONLY)
