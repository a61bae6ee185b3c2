# Installing and packaging. `cmake --install` lays out a prefix as a desktop expects it:
#   games/tilestack                                 the game (Debian keeps games in /usr/games)
#   share/tilestack/                                the whole run-time content folder (the binary finds it
#                                                   as ../share/tilestack from its own folder)
#   share/applications/org.tilestack.mahjong.desktop
#   share/icons/hicolor/<n>x<n>/apps/, scalable/apps/  the application icon, drawn by tools/assetgen
#   share/metainfo/org.tilestack.mahjong.metainfo.xml
#   share/mime/packages/org.tilestack.mahjong.xml  the type of KMahjongg's .layout files, which it opens
#   share/man/man6/tilestack.6.gz
#   share/doc/tilestack/                            README.md.gz, the automation guide (automation.md.gz),
#                                                   copyright (DEP-5) and changelog.gz (from the metainfo's
#                                                   release notes)
# `cpack -G DEB` (the `package` target) makes a Debian package of the same tree under /usr.
# The project is GPL-3.0-or-later (COPYING); the metadata is CC0-1.0. The package carries no copy of the
# licence text: its copyright file points to Debian's /usr/share/common-licenses.

set(TILESTACK_APP_ID org.tilestack.mahjong)
# The release that PROJECT_VERSION names; the AppStream metadata and the manual page carry its date.
set(TILESTACK_RELEASE_DATE 2026-12-24)
set(TILESTACK_HOMEPAGE "https://tilestack.org" CACHE STRING
  "Home page named by the package and the AppStream metadata; its screenshots/board.png is the screenshot")
set(TILESTACK_DEFAULT_CONTACT "The Tilestack developers <developers@tilestack.org>")
set(TILESTACK_PACKAGE_CONTACT ${TILESTACK_DEFAULT_CONTACT} CACHE STRING
  "Maintainer of the Debian package, as Name <address>; also signs its changelog and copyright file")
# Build trees configured before the maintainer had an address hold the bare name as the old default.
if(TILESTACK_PACKAGE_CONTACT STREQUAL "The Tilestack developers")
  set_property(CACHE TILESTACK_PACKAGE_CONTACT PROPERTY VALUE ${TILESTACK_DEFAULT_CONTACT})
  set(TILESTACK_PACKAGE_CONTACT ${TILESTACK_DEFAULT_CONTACT})
endif()
if(NOT TILESTACK_PACKAGE_CONTACT MATCHES "^[^<>]*[^<> ] <[^<> @]+@[^<> @]+>$")
  message(FATAL_ERROR "TILESTACK_PACKAGE_CONTACT is '${TILESTACK_PACKAGE_CONTACT}'; Debian wants Name <address>")
endif()

set(TILESTACK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(TILESTACK_FILE_MODE OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(TILESTACK_DIR_MODE OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(TILESTACK_PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)
# The menu entry and the metadata are written untranslated first; cmake/Translations.cmake adds every
# language's texts to them.
configure_file(${TILESTACK_PACKAGING_SRC}/${TILESTACK_APP_ID}.metainfo.xml.in
  ${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.metainfo.xml @ONLY)
configure_file(${TILESTACK_PACKAGING_SRC}/tilestack.6.in ${TILESTACK_PACKAGING_OUT}/tilestack.6 @ONLY)
configure_file(${TILESTACK_PACKAGING_SRC}/${TILESTACK_APP_ID}.desktop
  ${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.desktop COPYONLY)
include(cmake/Translations.cmake)
configure_file(${TILESTACK_PACKAGING_SRC}/copyright.in ${TILESTACK_PACKAGING_OUT}/copyright @ONLY)

# Manual pages are installed compressed; -n leaves out the name and time, so the output is reproducible.
find_program(TILESTACK_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${TILESTACK_PACKAGING_OUT}/tilestack.6.gz
  COMMAND ${TILESTACK_GZIP} -9nkf tilestack.6
  WORKING_DIRECTORY ${TILESTACK_PACKAGING_OUT}
  DEPENDS ${TILESTACK_PACKAGING_OUT}/tilestack.6
  COMMENT "Compressing the manual page")
add_custom_target(tilestack_manpage ALL DEPENDS ${TILESTACK_PACKAGING_OUT}/tilestack.6.gz)

# The changelog is written from the metainfo's releases, its only source, and signed by the maintainer
# (the file below changes only when the setting does, so that a new maintainer rewrites it).
file(CONFIGURE OUTPUT ${TILESTACK_PACKAGING_OUT}/maintainer CONTENT "@TILESTACK_PACKAGE_CONTACT@\n" @ONLY)
add_custom_command(OUTPUT ${TILESTACK_PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DMETAINFO=${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.metainfo.xml
    -DPACKAGE=tilestack "-DMAINTAINER=${TILESTACK_PACKAGE_CONTACT}" -DOUT=${TILESTACK_PACKAGING_OUT}/changelog
    -P ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMAND ${TILESTACK_GZIP} -9nf changelog
  WORKING_DIRECTORY ${TILESTACK_PACKAGING_OUT}
  DEPENDS ${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.metainfo.xml ${TILESTACK_PACKAGING_OUT}/maintainer
    ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMENT "Writing the Debian changelog from the metainfo's releases" VERBATIM)
add_custom_target(tilestack_changelog ALL DEPENDS ${TILESTACK_PACKAGING_OUT}/changelog.gz)

# The README and the automation guide go into the documentation folder compressed, as Debian keeps
# documents over 4 KiB there.
set(TILESTACK_DOCS_GZ)
foreach(doc ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/automation.md)
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${TILESTACK_PACKAGING_OUT}/${name}.gz
    COMMAND ${TILESTACK_GZIP} -9n -c ${doc} > ${TILESTACK_PACKAGING_OUT}/${name}.gz
    DEPENDS ${doc}
    COMMENT "Compressing ${name} for the documentation folder")
  list(APPEND TILESTACK_DOCS_GZ ${TILESTACK_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(tilestack_docs ALL DEPENDS ${TILESTACK_DOCS_GZ})


install(TARGETS tilestack RUNTIME DESTINATION games)
# A stripped install also drops the compilers' version notes (.comment), as Debian's own dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/tilestack\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(DIRECTORY ${TILESTACK_ASSETS_OUT}/ DESTINATION share/tilestack
  FILE_PERMISSIONS ${TILESTACK_FILE_MODE} DIRECTORY_PERMISSIONS ${TILESTACK_DIR_MODE})
install(DIRECTORY ${TILESTACK_ICONS_OUT} DESTINATION share/icons
  FILE_PERMISSIONS ${TILESTACK_FILE_MODE} DIRECTORY_PERMISSIONS ${TILESTACK_DIR_MODE})
install(FILES ${TILESTACK_PACKAGING_OUT}/${TILESTACK_APP_ID}.desktop DESTINATION share/applications
  PERMISSIONS ${TILESTACK_FILE_MODE})
install(FILES ${TILESTACK_PACKAGING_OUT}/${TILESTACK_APP_ID}.metainfo.xml DESTINATION share/metainfo
  PERMISSIONS ${TILESTACK_FILE_MODE})
install(FILES ${TILESTACK_PACKAGING_SRC}/${TILESTACK_APP_ID}.mime.xml DESTINATION share/mime/packages
  RENAME ${TILESTACK_APP_ID}.xml PERMISSIONS ${TILESTACK_FILE_MODE})
install(FILES ${TILESTACK_PACKAGING_OUT}/tilestack.6.gz DESTINATION share/man/man6 PERMISSIONS ${TILESTACK_FILE_MODE})
install(FILES ${TILESTACK_DOCS_GZ}
  ${TILESTACK_PACKAGING_OUT}/copyright ${TILESTACK_PACKAGING_OUT}/changelog.gz
  DESTINATION share/doc/tilestack PERMISSIONS ${TILESTACK_FILE_MODE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilestack)
set(CPACK_PACKAGE_VENDOR "The Tilestack developers")
set(CPACK_PACKAGE_CONTACT ${TILESTACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mahjong solitaire game with twenty chapters and daily challenges")
# Lines of the long description stay under 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
  "Tilestack Mahjong: clear a board of stacked tiles by taking pairs of free
tiles with the same face. Twenty chapters of 60 levels and three daily
challenges, hints, a shuffle, undo, a seven-day login reward and three tile
themes. It runs in a window, or headless for automation.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TILESTACK_HOMEPAGE})
# Depends on the run-time libraries the binary links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts' font: the game finds DejaVu Sans through fontconfig rather than shipping a copy of it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Web addresses open through xdg-open; without it the game still runs. The Japanese and Chinese texts'
# font: without it those languages fall back to English, with a log line.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
