# The texts' translations. po/tilestack.pot is the template, made by xgettext from the sources, the desktop
# entry and the AppStream metadata (`make pot`, or the `pot` target); po/<language>.po are the languages.
# Each .po is compiled by msgfmt into <build>/locale/<language>/LC_MESSAGES/tilestack.mo, where the game
# finds it beside its content folder, and installed into share/locale. The menu entry and the metadata
# carry every language's name, comment and description (msgfmt --desktop and --xml).
find_program(TILESTACK_MSGFMT msgfmt REQUIRED)
find_program(TILESTACK_XGETTEXT xgettext REQUIRED)
set(TILESTACK_PO_DIR ${CMAKE_SOURCE_DIR}/po)
set(TILESTACK_LOCALE_OUT ${CMAKE_BINARY_DIR}/locale)
file(GLOB TILESTACK_PO_FILES CONFIGURE_DEPENDS ${TILESTACK_PO_DIR}/*.po)
list(SORT TILESTACK_PO_FILES)

set(TILESTACK_LANGUAGES)
set(TILESTACK_MO_FILES)
foreach(po ${TILESTACK_PO_FILES})
  get_filename_component(lang ${po} NAME_WE)
  list(APPEND TILESTACK_LANGUAGES ${lang})
  set(mo ${TILESTACK_LOCALE_OUT}/${lang}/LC_MESSAGES/tilestack.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TILESTACK_LOCALE_OUT}/${lang}/LC_MESSAGES
    COMMAND ${TILESTACK_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po} COMMENT "Compiling the ${lang} catalogue" VERBATIM)
  list(APPEND TILESTACK_MO_FILES ${mo})
endforeach()
# msgfmt --desktop and --xml read the languages from a LINGUAS file beside the .po files: written here from
# the files there are, so that adding a language is adding its .po.
set(TILESTACK_PO_BUILD ${CMAKE_BINARY_DIR}/po)
string(REPLACE ";" "\n" linguas "${TILESTACK_LANGUAGES}")
file(CONFIGURE OUTPUT ${TILESTACK_PO_BUILD}/LINGUAS CONTENT "${linguas}\n")
set(TILESTACK_PO_COPIES)
foreach(lang ${TILESTACK_LANGUAGES})
  add_custom_command(OUTPUT ${TILESTACK_PO_BUILD}/${lang}.po
    COMMAND ${CMAKE_COMMAND} -E copy ${TILESTACK_PO_DIR}/${lang}.po ${TILESTACK_PO_BUILD}/${lang}.po
    DEPENDS ${TILESTACK_PO_DIR}/${lang}.po VERBATIM)
  list(APPEND TILESTACK_PO_COPIES ${TILESTACK_PO_BUILD}/${lang}.po)
endforeach()
add_custom_target(tilestack_catalogues ALL DEPENDS ${TILESTACK_MO_FILES})
add_dependencies(tilestack tilestack_catalogues)
install(DIRECTORY ${TILESTACK_LOCALE_OUT}/ DESTINATION share/locale
  FILE_PERMISSIONS ${TILESTACK_FILE_MODE} DIRECTORY_PERMISSIONS ${TILESTACK_DIR_MODE})

# The files the template is made from, named from the source folder so that the template holds no path of
# the machine; file names only (no line numbers), so that moving a text within its file leaves it current.
set(TILESTACK_POT ${TILESTACK_PO_DIR}/tilestack.pot)
# The metadata's rules of what is translatable come with appstream.
find_file(TILESTACK_METAINFO_ITS metainfo.its PATHS /usr/share/gettext/its NO_DEFAULT_PATH REQUIRED)
set(TILESTACK_POT_ARGS
  -DXGETTEXT=${TILESTACK_XGETTEXT} -DITS=${TILESTACK_METAINFO_ITS} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
  -DAPP_ID=${TILESTACK_APP_ID} -P ${CMAKE_SOURCE_DIR}/cmake/Pot.cmake)
add_custom_target(pot
  COMMAND ${CMAKE_COMMAND} -DOUT=${TILESTACK_POT} ${TILESTACK_POT_ARGS}
  COMMENT "Refreshing po/tilestack.pot from the sources" VERBATIM)

set(TILESTACK_DESKTOP_OUT ${TILESTACK_PACKAGING_OUT}/${TILESTACK_APP_ID}.desktop)
set(TILESTACK_METAINFO_OUT ${TILESTACK_PACKAGING_OUT}/${TILESTACK_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${TILESTACK_DESKTOP_OUT}
  COMMAND ${TILESTACK_MSGFMT} --desktop --template=${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.desktop
    -d ${TILESTACK_PO_BUILD} -o ${TILESTACK_DESKTOP_OUT}
  DEPENDS ${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.desktop ${TILESTACK_PO_COPIES}
    ${TILESTACK_PO_BUILD}/LINGUAS
  COMMENT "Translating the menu entry" VERBATIM)
add_custom_command(OUTPUT ${TILESTACK_METAINFO_OUT}
  COMMAND ${TILESTACK_MSGFMT} --xml --template=${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.metainfo.xml
    -d ${TILESTACK_PO_BUILD} -o ${TILESTACK_METAINFO_OUT}
  DEPENDS ${TILESTACK_PACKAGING_OUT}/untranslated/${TILESTACK_APP_ID}.metainfo.xml ${TILESTACK_PO_COPIES}
    ${TILESTACK_PO_BUILD}/LINGUAS
  COMMENT "Translating the AppStream metadata" VERBATIM)
add_custom_target(tilestack_desktop_metadata ALL DEPENDS ${TILESTACK_DESKTOP_OUT} ${TILESTACK_METAINFO_OUT})
