// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

namespace numbers {

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && !defined(__EMSCRIPTEN__))
// Forwards five number conversions, four writers and a reader, to one of two implementations
// chosen at compile time. With this macro defined they go to the standard library, otherwise to
// the functions of portable; both branches keep the same signatures, so callers do not change. The
// condition reads macros that the library's own headers define, so NumberText.h, which brings in
// <charconv>, has to be included above it.
#define QUADRATURE_STANDARD_FLOAT_CHARS 1
#endif

#ifdef QUADRATURE_STANDARD_FLOAT_CHARS
std::to_chars_result Write(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format)
{
    return std::to_chars(first, last, value, format);
}
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format,
                           int precision)
{
    return std::to_chars(first, last, value, format, precision);
}
// Kept apart from the double form because the shortest digits depend on the type: 0.1f gives
// "0.1", but widened to double it would give "0.10000000149011612".
std::to_chars_result Write(char* first, char* last, float value)
{
    return std::to_chars(first, last, value);
}
std::from_chars_result Read(const char* first, const char* last, double& value,
                            std::chars_format format)
{
    return std::from_chars(first, last, value, format);
}
#else
std::to_chars_result Write(char* first, char* last, double value)
{
    return portable::Write(first, last, value);
}
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format)
{
    return portable::Write(first, last, value, format);
}
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format,
                           int precision)
{
    return portable::Write(first, last, value, format, precision);
}
std::to_chars_result Write(char* first, char* last, float value)
{
    return portable::Write(first, last, value);
}
// On a refusal value keeps what it held, as with std::from_chars, so callers must look at ec
// before using it.
std::from_chars_result Read(const char* first, const char* last, double& value,
                            std::chars_format format)
{
    return portable::Read(first, last, value, format);
}
#endif

} // namespace numbers
