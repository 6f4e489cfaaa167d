# Writes the game's manual page, gzipped as Debian keeps them (-9n: no name, no time, so the
# package builds the same twice): cmake -DGAME=<executable> -DOUT=<file.6.gz> -P ManualPage.cmake
execute_process(COMMAND ${GAME} --manual-page OUTPUT_VARIABLE page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT page MATCHES "^\\.TH ")
  message(FATAL_ERROR "${GAME} --manual-page failed (${rc})")
endif()
string(REGEX REPLACE "\\.gz$" "" plain "${OUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND gzip -9nf "${plain}" COMMAND_ERROR_IS_FATAL ANY)
