// SPDX-License-Identifier: GPL-3.0-or-later
// Columns of text for a terminal, aligned by characters rather than bytes:
// separators and "∞" are one character of several bytes in UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Width in characters of a UTF-8 text.
std::size_t DisplayWidth(const std::string& text);

// Appends text padded with spaces to width characters, on the left when
// rightAlign, else on the right.
void AppendPadded(std::string& out, const std::string& text, std::size_t width, bool rightAlign);
