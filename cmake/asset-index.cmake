# Runs the asset indexer (through RUN where the build makes programs for another machine) and
# replaces OUT only when the index changed, so an unchanged index rebuilds nothing.
#
# Not every generator makes the folders of a command's outputs (Ninja does, the Makefiles do
# not), so the folder is made here, and a failure says which step failed: the folder, the
# indexer, or the copy.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
if(NOT IS_DIRECTORY "${out_dir}")
  message(FATAL_ERROR "cannot make the folder ${out_dir} for the asset index")
endif()
set(run ${RUN})
execute_process(COMMAND ${run} "${TOOL}" OUTPUT_FILE "${OUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.new")
  if(status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the asset indexer ${TOOL} exited with code ${status} (writing ${OUT}.new)")
  endif()
  # Not a number: the indexer did not run at all (missing, not executable, or the output file
  # could not be opened).
  message(FATAL_ERROR "could not run the asset indexer ${TOOL} into ${OUT}.new: ${status}")
endif()
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT RESULT copied)
file(REMOVE "${OUT}.new")
if(NOT copied EQUAL 0)
  message(FATAL_ERROR "cannot write the asset index ${OUT}: ${copied}")
endif()
