# SPDX-License-Identifier: GPL-3.0-or-later
# Installs BUILD_DIR into DESTDIR under /usr and checks the files are there.
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)
file(REMOVE_RECURSE "${DESTDIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path IN LISTS INSTALLED_FILES)
  if(NOT EXISTS "${DESTDIR}/usr/${path}")
    message(FATAL_ERROR "missing from the install: /usr/${path}")
  endif()
endforeach()
execute_process(COMMAND ${DESTDIR}/usr/bin/quadrature-calc --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version STREQUAL "quadrature-calc ${EXPECTED_VERSION}\n")
  message(FATAL_ERROR "installed quadrature-calc --version: ${result} ${version}")
endif()
