// SPDX-License-Identifier: GPL-3.0-or-later
// A GNU gettext PO file read strictly: its entries (context, id, plural id,
// the translations), the fuzzy mark, and the header. A line the format does
// not allow is refused with its number, so a catalogue broken by hand fails
// the build's tests rather than showing a person half a sentence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace catalogue {

// The largest catalogue read, well above any this program ships.
inline constexpr std::size_t kMaxPoBytes = 4 * 1024 * 1024;

struct PoEntry
{
    std::string context; // msgctxt, "" for none
    std::string id;
    std::string idPlural;                  // "" for an entry without plural forms
    std::vector<std::string> translations; // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;
    bool obsolete = false; // "#~": kept by the tools, never used
    std::size_t line = 0;  // of its msgid
};

struct PoFile
{
    std::vector<PoEntry> entries; // without the header
    std::string header;           // the translation of the empty id
};

struct PoError
{
    std::size_t line = 0;
    std::string problem;
};

std::variant<PoFile, PoError> ReadPo(std::string_view text);

// A header field's value: "Plural-Forms" of "...\nPlural-Forms: nplurals=2; ...\n".
std::string HeaderField(std::string_view header, std::string_view name);

} // namespace catalogue
