# The web edition, a cross build of this same tree with Emscripten driven
# from the host build like the Windows and arm64 ones, made twice: for
# browsers with WebAssembly SIMD (web-simd128, the SIMD128 path) and for
# those without (web-portable); the page picks one. Their tests (the
# converter's unit and path tests, the fuzzer's corpus) run here under
# Node.js through CMAKE_CROSSCOMPILING_EMULATOR, from the host's CTest
# (tests/web).
include(${CMAKE_CURRENT_LIST_DIR}/CrossBuild.cmake)

set(QUORVANE_WEB_VARIANTS "")
set(QUORVANE_WEB_DIR "")
option(QUORVANE_WEB "Cross-build the web edition with Emscripten" ON)
if(NOT QUORVANE_WEB)
  return()
endif()
find_program(QUORVANE_EMXX em++)
find_program(QUORVANE_NODE node)
if(NOT QUORVANE_EMXX OR NOT QUORVANE_NODE)
  message(WARNING "em++ or node not found: no web edition")
  return()
endif()
# The toolchain file ships beside em++ (/usr/share/emscripten on Debian).
file(REAL_PATH ${QUORVANE_EMXX} emxx)
cmake_path(GET emxx PARENT_PATH emscripten_root)
set(QUORVANE_EMSCRIPTEN_TOOLCHAIN ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# Each in build/web-VARIANT.
foreach(variant IN ITEMS simd128 portable)
  string(COMPARE EQUAL ${variant} simd128 simd)
  quorvane_cross_build(web_${variant}
    BINARY_DIR ${CMAKE_BINARY_DIR}/web-${variant}
    TOOLCHAIN ${QUORVANE_EMSCRIPTEN_TOOLCHAIN}
    TESTS ${QUORVANE_TESTS}
    ARGS
      -DQUORVANE_WASM_SIMD128=${simd}
      -DCMAKE_CROSSCOMPILING_EMULATOR=${QUORVANE_NODE})
  list(APPEND QUORVANE_WEB_VARIANTS ${variant})
endforeach()

# The page's folder, build/web: the page's own files, both builds' modules
# and the icons, which are drawn by a host tool.
if(TARGET quorvane_web_icons)
  add_subdirectory(${PROJECT_SOURCE_DIR}/ui/web/page ${CMAKE_BINARY_DIR}/web-page)
endif()
