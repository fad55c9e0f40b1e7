# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every object file in the given static libraries registers
# coverage counters with libFuzzer, so the fuzz targets that link them see
# their edges.
#   cmake -DNM=<nm> -DAR=<ar> -DLIBRARIES=<a.a;b.a> -P CheckCoverageCounters.cmake
#
# The marker: an object compiled with -fsanitize=fuzzer-no-link keeps one
# counter per edge in its __sancov_cntrs section, and a module constructor
# hands that section to the fuzzer by calling __sanitizer_cov_8bit_counters_init.
# The undefined reference to that call is therefore present in every
# instrumented object and in no other. (Compilers that count with guards
# instead register them by __sanitizer_cov_trace_pc_guard_init; either will do.)
cmake_minimum_required(VERSION 3.25)
set(markers __sanitizer_cov_8bit_counters_init __sanitizer_cov_trace_pc_guard_init)

if(NOT LIBRARIES)
  message(FATAL_ERROR "no libraries to check")
endif()
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${AR} t ${library} OUTPUT_VARIABLE members RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${AR} t ${library} failed: ${result}")
  endif()
  string(REGEX REPLACE "\n$" "" members "${members}")
  string(REPLACE "\n" ";" members "${members}")
  if(NOT members)
    message(FATAL_ERROR "${library} holds no object files")
  endif()

  # -A puts "<library>:<member>:" before every symbol line.
  execute_process(COMMAND ${NM} -A ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} -A ${library} failed: ${result}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(instrumented "")
  set(with_code "")
  foreach(line IN LISTS lines)
    foreach(marker IN LISTS markers)
      if(line MATCHES "^.*:([^:]+):[ \t]*U ${marker}$")
        list(APPEND instrumented ${CMAKE_MATCH_1})
      endif()
    endforeach()
    # A member that defines a function has edges to count; one that holds
    # only tables (the maths library's data files) has none.
    if(line MATCHES "^.*:([^:]+):[0-9a-fA-F]+ [Tt] ")
      list(APPEND with_code ${CMAKE_MATCH_1})
    endif()
  endforeach()

  foreach(member IN LISTS members)
    if(member IN_LIST with_code AND NOT member IN_LIST instrumented)
      message(FATAL_ERROR "${library}: ${member} carries no coverage counters")
    endif()
  endforeach()
  list(LENGTH members count)
  message(STATUS "${library}: ${count} object file(s), all instrumented")
endforeach()
