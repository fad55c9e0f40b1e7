// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeparatorOption.h"

#include "Catalogue.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::optional<std::string> SeparatorRefusal(std::string_view text)
{
    if (text.empty())
        return catalogue::TrLater("expected one character");
    const field_rules::Utf8Character first = field_rules::DecodeUtf8(text);
    // Arguments reach the program through the locale's decoding, which turns
    // bytes that are not UTF-8 into U+FFFD: no one means that as a separator.
    if (first.length == 0 || first.codePoint == kReplacementCharacter)
        return catalogue::TrLater("not valid UTF-8");
    if (first.length != text.size())
        return catalogue::TrLater("expected one character");
    if (IsControl(first.codePoint))
        return catalogue::TrLater("a control character cannot be a separator");
    return std::nullopt;
}
