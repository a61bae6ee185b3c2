# Writes the texts' template to OUT from the sources in SOURCE_DIR (cmake -P). With CHECK set, writes it
# to a scratch file instead and fails when it differs from OUT in more than its creation date: the
# committed template is stale.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT sources)
set(target ${OUT})
# Every call names the package: a joining call writes the header afresh.
set(header --add-location=file --package-name=tilestack --package-version=${VERSION}
  --msgid-bugs-address=developers@tilestack.org "--copyright-holder=The Tilestack developers")
if(NOT "${CHECK}" STREQUAL "")
  set(target ${CHECK})
endif()
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword= --keyword=tr --keyword=trn:1,2
    --keyword=trc:1c,2 --keyword=trNoop --keyword=trcNoop:1c,2 --add-comments=TRANSLATORS: --force-po ${header}
    -o ${target} ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "xgettext failed on the sources")
endif()
# One call each: the commands of one execute_process would run at once, as a pipe.
foreach(input "-L;Desktop;packaging/${APP_ID}.desktop" "--its=${ITS};packaging/${APP_ID}.metainfo.xml.in")
  execute_process(COMMAND ${XGETTEXT} --join-existing ${header} -o ${target} ${input}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "xgettext failed on ${input}")
  endif()
endforeach()
# The texts are UTF-8 (the metadata's and the translations' are); xgettext leaves the charset open when
# the sources' texts are all ASCII.
file(READ ${target} pot)
string(REPLACE "charset=CHARSET" "charset=UTF-8" pot "${pot}")
file(WRITE ${target} "${pot}")
if(NOT "${CHECK}" STREQUAL "")
  file(STRINGS ${OUT} committed REGEX "^[^\"]|^\"[^P]|^\"P[^O]")
  file(STRINGS ${CHECK} fresh REGEX "^[^\"]|^\"[^P]|^\"P[^O]")
  if(NOT committed STREQUAL fresh)
    message(FATAL_ERROR "po/tilestack.pot is stale: run `make pot` and commit it")
  endif()
endif()
