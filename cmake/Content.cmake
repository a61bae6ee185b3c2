# Copies the committed content (level layouts) into the run-time assets folder. Generated art and sound
# are written there by tools/assetgen. The fonts are not copied: the game finds the system's DejaVu Sans
# through fontconfig. The level layouts are committed as text (layoutgen writes and checks them so) and
# go into the assets folder gzip-compressed, as the package ships them.
file(GLOB_RECURSE TILESTACK_COMMITTED_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(TILESTACK_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
find_program(TILESTACK_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${TILESTACK_CONTENT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${TILESTACK_ASSETS_OUT}
  # Build trees from before kept a copy of the fonts here, which would go into the package.
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TILESTACK_ASSETS_OUT}/Fonts
  COMMAND ${CMAKE_COMMAND} -DDIR=${TILESTACK_ASSETS_OUT}/Resources/Level -DGZIP=${TILESTACK_GZIP}
    -P ${CMAKE_SOURCE_DIR}/cmake/CompressLayouts.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${TILESTACK_CONTENT_STAMP}
  DEPENDS ${TILESTACK_COMMITTED_CONTENT} ${CMAKE_SOURCE_DIR}/cmake/CompressLayouts.cmake
  COMMENT "Copying committed content into the assets folder")
add_custom_target(tilestack_content ALL DEPENDS ${TILESTACK_CONTENT_STAMP})
