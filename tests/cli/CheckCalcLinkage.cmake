# SPDX-License-Identifier: GPL-3.0-or-later
# quadrature-calc loads no GUI library of its own: Qt Gui, Widgets and Charts
# come only with the analysis module, for --plot.
# Usage: cmake -DPROGRAM=<quadrature-calc> -P CheckCalcLinkage.cmake
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAM}
     RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(library IN LISTS resolved unresolved)
  if(library MATCHES "Qt6(Gui|Widgets|Charts)")
    message(FATAL_ERROR "quadrature-calc loads ${library}")
  endif()
endforeach()
if(NOT resolved MATCHES "Qt6Core")
  message(FATAL_ERROR "quadrature-calc's libraries were not found: ${resolved} ${unresolved}")
endif()
