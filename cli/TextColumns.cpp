// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextColumns.h"

#include <algorithm>

namespace {

// Lays out rows of UTF-8 cells as text columns. AlignedRows measures all rows before it pads the
// first, since a later row may widen a column; both passes count with DisplayWidth, so they agree.
constexpr std::size_t kColumnGap = 2;

} // namespace

std::size_t DisplayWidth(const std::string& text)
{
    // UTF-8 continuation bytes look like 10xxxxxx; skipping them counts one per character, so the
    // three bytes of "∞" give 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void AppendPadded(std::string& out, const std::string& text, std::size_t width, bool rightAlign)
{
    const std::size_t padding = width > DisplayWidth(text) ? width - DisplayWidth(text) : 0;
    if (rightAlign)
        out.append(padding, ' ');
    out += text;
    if (!rightAlign)
        out.append(padding, ' ');
}

std::string AlignedRows(const std::vector<std::vector<std::string>>& rows,
                        const std::vector<bool>& leftAligned)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line.append(kColumnGap, ' ');
            const bool left = c < leftAligned.size() && leftAligned[c];
            AppendPadded(line, row[c], widths[c], !left);
        }
        // In a line with nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}
