# Copies the committed content (level layouts) and the system font into the run-time assets folder.
# Generated art and sound are written there by tools/assetgen.
find_file(TILESTACK_DEJAVU_SANS DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts
  NO_DEFAULT_PATH REQUIRED)
find_file(TILESTACK_DEJAVU_SANS_BOLD DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts
  NO_DEFAULT_PATH REQUIRED)

file(GLOB_RECURSE TILESTACK_COMMITTED_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(TILESTACK_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(OUTPUT ${TILESTACK_CONTENT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${TILESTACK_ASSETS_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TILESTACK_ASSETS_OUT}/Fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${TILESTACK_DEJAVU_SANS} ${TILESTACK_ASSETS_OUT}/Fonts/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${TILESTACK_DEJAVU_SANS_BOLD} ${TILESTACK_ASSETS_OUT}/Fonts/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${TILESTACK_CONTENT_STAMP}
  DEPENDS ${TILESTACK_COMMITTED_CONTENT}
  COMMENT "Copying committed content and fonts into the assets folder")
add_custom_target(tilestack_content ALL DEPENDS ${TILESTACK_CONTENT_STAMP})
