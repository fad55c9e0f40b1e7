// SPDX-License-Identifier: GPL-3.0-or-later
// Columns of text for a terminal, aligned by characters rather than bytes:
// separators and "∞" are one character of several bytes in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Width in characters of a UTF-8 text.
std::size_t DisplayWidth(const std::string& text);

// Appends text padded with spaces to width characters, on the left when
// rightAlign, else on the right.
void AppendPadded(std::string& out, const std::string& text, std::size_t width, bool rightAlign);

// Rows of cells, two blanks between columns, each column as wide as its
// widest cell and right-aligned but those marked left; a line's trailing
// blanks are cut. Rows may differ in length.
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows,
                        const std::vector<bool>& leftAligned);
