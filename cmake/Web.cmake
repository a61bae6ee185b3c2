# The web build (docs/web.md): the game compiled with em++ into a page, index.html with its .js, .wasm
# and .data, in TILESTACK_WEB_OUT. Configured by `make web` with emcmake, never by the desktop build.
#   TILESTACK_WEB_PREFIX  the libraries built to wasm by scripts/build-web-deps
#   TILESTACK_WEB_ASSETS  a desktop build's assets folder (the art and sound are made by host tools)
#   TILESTACK_WEB_LOCALE  that build's compiled catalogues (<build>/locale), read by the page at /locale
#   TILESTACK_WEB_FONTS   the folder of DejaVu Sans (the page has no fontconfig to find it)
set(TILESTACK_WEB_PREFIX "" CACHE PATH "The wasm libraries' prefix")
set(TILESTACK_WEB_ASSETS "" CACHE PATH "A desktop build's assets folder")
set(TILESTACK_WEB_LOCALE "" CACHE PATH "A desktop build's locale folder")
set(TILESTACK_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "The folder of DejaVu Sans")
set(TILESTACK_WEB_OUT ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "Where the page goes")
foreach(var TILESTACK_WEB_PREFIX TILESTACK_WEB_ASSETS TILESTACK_WEB_LOCALE)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} names no folder; `make web` sets it")
  endif()
endforeach()
set(web_prefix ${TILESTACK_WEB_PREFIX})
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)

# No threads (no COOP/COEP headers needed to host the page), C++ exceptions caught as on the desktop.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A routine that awaits another hands over to it in a tail call (wasm's tail calls: Chromium 112,
# Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
# clang 14 names the shim's types by their std::experimental home at each routine; they are the C++20 ones.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The desktop's helpers beside a web path stay where they are (small #if blocks): unused here, not wrong.
add_compile_options(-Wno-unused-const-variable -Wno-unused-function)
add_link_options(-mtail-call)
# What this libc++ lacks (<coroutine>) and the one OpenSSL call the game makes, for the web only.
include_directories(BEFORE SYSTEM ${web_dir}/include ${CMAKE_BINARY_DIR}/web-include)
# nlohmann's JSON is headers only: the desktop's own copy, without the rest of the host's headers.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)

# The targets the sources link on the desktop, here the wasm builds of the same libraries (or nothing:
# fontconfig, libcurl, OpenSSL and the thread library have web paths of their own).
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${web_prefix}/include/SDL2 ${web_prefix}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${web_prefix}/lib/libSDL2_ttf.a ${web_prefix}/lib/libSDL2_image.a ${web_prefix}/lib/libwebpdemux.a
  ${web_prefix}/lib/libwebp.a ${web_prefix}/lib/libSDL2_mixer.a ${web_prefix}/lib/libharfbuzz.a ${web_prefix}/lib/libfreetype.a ${web_prefix}/lib/libz.a ${web_prefix}/lib/libSDL2.a)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${web_prefix}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${web_prefix}/lib/libsqlite3.a)
add_library(PkgConfig::FRIBIDI INTERFACE IMPORTED)
target_include_directories(PkgConfig::FRIBIDI INTERFACE ${web_prefix}/include/fribidi)
target_link_libraries(PkgConfig::FRIBIDI INTERFACE ${web_prefix}/lib/libfribidi.a)
# found by src/ with CMake's own FindZLIB and FindEXPAT
set(ZLIB_INCLUDE_DIR ${web_prefix}/include CACHE PATH "" FORCE)
set(ZLIB_LIBRARY ${web_prefix}/lib/libz.a CACHE FILEPATH "" FORCE)
set(EXPAT_INCLUDE_DIR ${web_prefix}/include CACHE PATH "" FORCE)
set(EXPAT_LIBRARY ${web_prefix}/lib/libexpat.a CACHE FILEPATH "" FORCE)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
foreach(none PkgConfig::FONTCONFIG CURL::libcurl OpenSSL::Crypto Threads::Threads)
  add_library(${none} INTERFACE IMPORTED)
endforeach()
add_custom_target(tilestack_content)

add_subdirectory(src)

# The page: the game, its content packed into index.data (the game reads /assets and /fonts as on the
# desktop it reads its folder and the system's font), the shell page and its script.
set(web_link
  -Os -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=2097152
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1 -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_raise\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"ccall\"]"
  # SDL's audio resumes the browser's sound at the first click through these two.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/page.js"
  "SHELL:--preload-file ${TILESTACK_WEB_ASSETS}@/assets"
  # beside /assets, where the game looks for its catalogues as beside its content folder on the desktop
  "SHELL:--preload-file ${TILESTACK_WEB_LOCALE}@/locale"
  "SHELL:--preload-file ${TILESTACK_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${TILESTACK_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_sources(tilestack PRIVATE ${web_dir}/getrandom.c)
target_link_options(tilestack PRIVATE ${web_link})
set_target_properties(tilestack PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${TILESTACK_WEB_OUT}
  LINK_DEPENDS "${web_dir}/shell.html;${web_dir}/page.js")
