# SPDX-License-Identifier: GPL-3.0-or-later
# Copies PROGRAM to COPY and runs the copy with ARGS; fails when it fails.
file(COPY_FILE "${PROGRAM}" "${COPY}")
file(CHMOD "${COPY}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND "${COPY}" ${ARGS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${COPY} ${ARGS} failed: ${result}")
endif()
