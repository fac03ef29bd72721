# Runs the asset indexer (through RUN where the build makes programs for another machine) and
# replaces OUT only when the index changed, so an unchanged index rebuilds nothing.
set(run ${RUN})
execute_process(COMMAND ${run} "${TOOL}" OUTPUT_FILE "${OUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.new")
  message(FATAL_ERROR "the asset indexer ${TOOL} failed: ${status}")
endif()
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
