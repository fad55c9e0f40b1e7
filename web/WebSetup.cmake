# SPDX-License-Identifier: GPL-3.0-or-later
# What the rooms find on the desktop, given to the em++ build: Eigen (headers
# only, from Debian's package), fast_float (a copy of its folder, so that no
# other header of /usr/include reaches the WebAssembly compiler), and a stand-in
# for the few classes of Qt Core that the command line's option parsing uses.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(Eigen3_DIR /usr/share/eigen3/cmake CACHE PATH "Debian's Eigen, headers only")

file(COPY /usr/include/fast_float DESTINATION ${PROJECT_BINARY_DIR}/third_party)
add_library(fast_float_headers INTERFACE)
target_include_directories(fast_float_headers SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/third_party)
link_libraries(fast_float_headers)

add_library(qt_core_standin STATIC ${CMAKE_CURRENT_LIST_DIR}/qtcore/CommandLine.cpp)
target_include_directories(qt_core_standin PUBLIC ${CMAKE_CURRENT_LIST_DIR}/qtcore)
# Its parser's words come from the catalogue, as the desktop's do.
target_link_libraries(qt_core_standin PRIVATE catalogue fields)

# The refusals are exceptions, caught where the desktop catches them: as
# WebAssembly's own exceptions, which cost nothing until one is thrown (the
# default way through JavaScript wraps every call that may throw, and slows
# the Monte Carlo's inner loops). The loops over points and parts use the
# 128-bit vector instructions every current browser has.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)
