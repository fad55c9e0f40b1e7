// SPDX-License-Identifier: GPL-3.0-or-later
// A CSV cell holding text from outside (a stock id), written so that a
// spreadsheet reads it as that text:
//   - a cell that begins with = + - @, a tab or a carriage return (which a
//     spreadsheet would take for a formula) gets an apostrophe before it, the
//     mark spreadsheets read as "this cell is text";
//   - a cell holding a comma, a quote or a line end is put in quotes, each
//     quote doubled.
// Numbers the program writes itself are not cells of this kind: they stay
// numbers.
#pragma once

#include <string>
#include <string_view>

namespace exports {

inline std::string CsvText(std::string_view text)
{
    std::string cell;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell += '\'';
    cell += text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

} // namespace exports
