# Replaces each level layout text under DIR by its gzip-compressed copy (<name>.txt.gz), which the game
# reads as it reads the text: the 23 files are 1.1 MB as text and about 50 KB compressed.
#   cmake -DDIR=<assets>/Resources/Level -DGZIP=<gzip> -P CompressLayouts.cmake
file(GLOB_RECURSE texts ${DIR}/*.txt)
foreach(text IN LISTS texts)
  # -n leaves out the name and time, so the output is reproducible.
  execute_process(COMMAND ${GZIP} -9nf ${text} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
