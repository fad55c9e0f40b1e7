# SPDX-License-Identifier: GPL-3.0-or-later
# Every target links project_options: the warnings we hold the code to, and the
# floating-point rules the calculator's results depend on. IEEE double
# arithmetic must stay exactly as written, so nothing may fuse a multiply and an
# add (-ffp-contract=off) and nothing may relax IEEE semantics (no -ffast-math).
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  # Warnings only one of the two compilers knows.
  $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond -Wduplicated-branches -Wlogical-op>
  $<$<CXX_COMPILER_ID:Clang>:-Wloop-analysis -Wunreachable-code -Wshorten-64-to-32>
  -ffp-contract=off -fno-fast-math)

# The sanitizers and libFuzzer's coverage, on their own so that objects built
# without the project's warnings (the maths library's C files) carry them too.
add_library(sanitize_options INTERFACE)
target_link_libraries(project_options INTERFACE sanitize_options)
if(QUADRATURE_SANITIZE)
  target_compile_options(sanitize_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(sanitize_options INTERFACE -fsanitize=address,undefined)
  # Coverage instrumentation for libFuzzer in every object, so a fuzz target
  # sees the edges of the libraries it links and not only its own. The
  # "no-link" form adds no libFuzzer main: the other executables link as
  # before, and the sanitizer runtime answers the coverage callbacks there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(sanitize_options INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endif()
