// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeparatorOption.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Decoded
{
    char32_t codePoint;
    std::size_t length; // 0 when the bytes are not valid UTF-8
};

// Decodes the first character strictly: no overlong forms, no surrogates,
// nothing above U+10FFFF.
Decoded DecodeFirst(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return {0, 0};
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0};
    return {codePoint, length};
}

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::optional<std::string> SeparatorRefusal(std::string_view text)
{
    if (text.empty())
        return "expected one character";
    const Decoded first = DecodeFirst(text);
    // Arguments reach the program through the locale's decoding, which turns
    // bytes that are not UTF-8 into U+FFFD: no one means that as a separator.
    if (first.length == 0 || first.codePoint == kReplacementCharacter)
        return "not valid UTF-8";
    if (first.length != text.size())
        return "expected one character";
    if (IsControl(first.codePoint))
        return "a control character cannot be a separator";
    return std::nullopt;
}
