// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextColumns.h"

#include <algorithm>

std::size_t DisplayWidth(const std::string& text)
{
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
