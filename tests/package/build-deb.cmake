# Builds the .deb into an empty folder, so that the checks see this build's package alone.
# Run with -DCPACK=... -DCONFIG=... -DOUT_DIR=...
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${OUT_DIR}" --config "${CONFIG}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${rc}")
endif()
