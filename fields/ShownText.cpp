// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

#include <array>
#include <cstdint>
#include <optional>

namespace field_rules {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

struct CodePoint
{
    std::uint32_t value = 0;
    std::size_t length = 0; // bytes; 0 for an invalid byte
};

// The code point at the front of text, or length 0 when its first byte does
// not start a valid UTF-8 sequence (overlong forms and surrogates included).
CodePoint Decode(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        least = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return {};
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

// Characters a terminal acts on or that reorder the text around them.
bool Unsafe(std::uint32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

void AppendUnicodeEscape(std::string& out, std::uint32_t c)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0x0F];
}

std::string Shown(std::string_view text, std::optional<std::size_t> most)
{
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        if (most && characters == *most)
            return out + "…";
        ++characters;
        const CodePoint point = Decode(text);
        if (point.length == 0) {
            AppendHexByte(out, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        if (point.value < 0x20 || point.value == 0x7F)
            AppendHexByte(out, static_cast<unsigned char>(point.value));
        else if (Unsafe(point.value))
            AppendUnicodeEscape(out, point.value);
        else
            out += text.substr(0, point.length);
        text.remove_prefix(point.length);
    }
    return out;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text)
{
    return Decode(text).length;
}

std::string ShownEscaped(std::string_view text)
{
    return Shown(text, std::nullopt);
}

std::string ShownExcerpt(std::string_view text, std::size_t most)
{
    return Shown(text, most);
}

} // namespace field_rules
