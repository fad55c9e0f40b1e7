// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 read strictly, one character at a time: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace field_rules {

struct Utf8Character
{
    char32_t codePoint = 0;
    std::size_t length = 0; // bytes; 0 when the text is empty or does not start valid UTF-8
};

// The character at the front of text.
Utf8Character DecodeUtf8(std::string_view text);

// Appends the character's UTF-8 bytes (codePoint a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace field_rules
