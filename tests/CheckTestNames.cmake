# SPDX-License-Identifier: GPL-3.0-or-later
# Every test's name reads: a parameterised case is named by its generator, not
# by its index, a byte dump of its value or a pointer. Run with
# -DBUILD_DIR=<the build folder> -DCTEST=<ctest>.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} -N
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${result}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(unreadable "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^ *Test +#[0-9]+: ")
    math(EXPR count "${count} + 1")
    if(line MATCHES "GetParam|TypeParam|byte object|0x[0-9a-fA-F]|/[0-9]+$")
      string(APPEND unreadable "\n${line}")
    endif()
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no test listed by ctest -N in ${BUILD_DIR}")
endif()
if(NOT unreadable STREQUAL "")
  message(FATAL_ERROR "test names that do not read (give the suite a name generator):${unreadable}")
endif()
message(STATUS "${count} test names read")
