// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

#include "Utf8.h"

#include <array>
#include <cstdint>
#include <optional>

namespace field_rules {
namespace {

// Decodes text one UTF-8 character at a time and either copies its bytes or appends an escape. The
// whole-text and excerpt functions share one loop, Shown, and differ in whether they pass it a
// limit. Each pass takes at least one byte off the view, so the loop ends on malformed input too.
constexpr char kHex[] = "0123456789ABCDEF";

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

// Four digits are enough because Unsafe accepts nothing above U+2069: U+202E gives 2, 0, 2, E.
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
        // Tested while text remains, so a text of exactly the limit gets no mark: with 3, "abc"
        // stays and "abcd" becomes "abc…".
        if (most && characters == *most)
            return out + "…";
        ++characters;
        const Utf8Character point = DecodeUtf8(text);
        // Dropping one byte lets decoding resume at the next: E2 41 gives \xE2, then A.
        if (point.length == 0) {
            AppendHexByte(out, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        if (point.codePoint < 0x20 || point.codePoint == 0x7F)
            AppendHexByte(out, static_cast<unsigned char>(point.codePoint));
        else if (Unsafe(point.codePoint))
            AppendUnicodeEscape(out, point.codePoint);
        else
            out += text.substr(0, point.length);
        text.remove_prefix(point.length);
    }
    return out;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text)
{
    return DecodeUtf8(text).length;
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
