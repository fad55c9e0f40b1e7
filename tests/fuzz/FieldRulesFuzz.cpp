// SPDX-License-Identifier: GPL-3.0-or-later
// Any field text: the rules must not crash or invoke undefined behaviour; an
// accepted number must agree with the C library's reading in the "C" locale;
// a value written back into a field must read again to a value that writes
// the same text, and an unsigned must survive the round trip exactly.
#include "FieldRules.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

void CheckUnsigned(std::string_view text)
{
    const auto value = field_rules::ReadUnsigned(text);
    if (!value)
        return;
    Check(field_rules::ReadUnsigned(field_rules::WriteUnsigned(*value)) == value);
}

void CheckDouble(std::string_view text)
{
    const auto value = field_rules::ReadDouble(text);
    if (!value)
        return;
    Check(!std::isnan(*value));

    // The accepted text holds no NUL (it is blanks and a number), so the C
    // library can read it as a C string.
    const std::string copy(text);
    Check(std::strlen(copy.c_str()) == copy.size());
    const double reference = strtod_l(copy.c_str(), nullptr, ClassicLocale());
    Check(reference == *value);

    const std::string written = field_rules::WriteDouble(*value);
    const auto again = field_rules::ReadDouble(written);
    if (std::isinf(*value)) {
        Check(!again);
        return;
    }
    Check(again.has_value());
    Check(field_rules::WriteDouble(*again) == written);
    Check(std::fabs(*again - *value) <= 1e-14 * std::fabs(*value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckUnsigned(text);
    CheckDouble(text);
    field_rules::RangeMessage(static_cast<std::uint32_t>(size),
                              static_cast<std::uint32_t>(size * 7));
    return 0;
}
