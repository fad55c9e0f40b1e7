// SPDX-License-Identifier: GPL-3.0-or-later
#include "PoFile.h"

#include <charconv>
#include <optional>

namespace catalogue {

namespace {

// The text of a C string literal, "..." with \n \t \" \\ and the like, or
// nullopt when it is not one.
std::optional<std::string> Unquote(std::string_view quoted)
{
    // The length test matters for a lone quote, which is both the first and the last character.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    std::string text;
    for (std::size_t at = 1; at + 1 < quoted.size(); ++at) {
        const char c = quoted[at];
        // A bare quote inside means the literal ended early, as in "a" "b".
        if (c == '"')
            return std::nullopt;
        if (c != '\\') {
            text += c;
            continue;
        }
        // Here the backslash has escaped the closing quote, as in "a\", so the string is not
        // closed.
        if (++at + 1 >= quoted.size())
            return std::nullopt;
        switch (quoted[at]) {
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '"':
            text += '"';
            break;
        case '\\':
            text += '\\';
            break;
        // Other C escapes, such as \x41, are refused rather than passed on altered.
        default:
            return std::nullopt;
        }
    }
    return text;
}

// Taking off '\r' lets files with CRLF line ends read like the rest.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Which field a continued string belongs to.
enum class Field { None, Context, Id, IdPlural, Translation };

} // namespace

// Reads line by line, gathering one entry at a time. A keyword that opens a new entry, a blank
// line or the end of the text closes the current one through finish. The first fault ends the
// reading.
std::variant<PoFile, PoError> ReadPo(std::string_view text)
{
    if (text.size() > kMaxPoBytes)
        return PoError{0, "the catalogue is larger than 4 MB"};
    PoFile file;
    PoEntry entry;
    bool started = false; // the entry has a msgctxt or msgid
    // The flag comment stands before its entry, so it is held here until begin opens that entry.
    bool fuzzyNext = false;
    // Says which string a continuation line extends and which keywords may come next.
    Field field = Field::None;
    std::size_t lineNumber = 0;
    // Checks and stores the gathered entry, then clears the state. With nothing started it does
    // nothing, so repeated blank lines do no harm.
    const auto finish = [&]() -> std::optional<PoError> {
        if (!started)
            return std::nullopt;
        // A blank line between msgid and msgstr also ends up here, because it closes the entry.
        if (entry.translations.empty())
            return PoError{entry.line, "an entry without msgstr"};
        if (!entry.idPlural.empty() && entry.translations.size() < 2)
            return PoError{entry.line, "a plural entry needs msgstr[0] and msgstr[1] at least"};
        // An empty id without a context marks the header, whose text is kept apart from the
        // entries; an empty id with a context is an ordinary entry.
        if (entry.id.empty() && entry.context.empty()) {
            if (!file.header.empty() || entry.translations.size() != 1)
                return PoError{entry.line, "a second header"};
            // Obsolete entries have to pass the same checks but are then dropped.
            file.header = entry.translations.front();
        } else if (!entry.obsolete) {
            file.entries.push_back(std::move(entry));
        }
        // The entry may have been moved from, so it is rebuilt before reuse.
        entry = PoEntry{};
        started = false;
        field = Field::None;
        return std::nullopt;
    };

    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string_view line =
            Trim(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        const auto refuse = [&](std::string problem) { return PoError{lineNumber, problem}; };

        bool obsolete = false;
        // Tested before the plain "#" comment, which would swallow it. With the mark removed, the
        // rest goes through the same keyword code.
        if (line.starts_with("#~")) {
            obsolete = true;
            line = Trim(line.substr(2));
        } else if (line.empty()) {
            if (auto error = finish())
                return *error;
            continue;
        } else if (line.front() == '#') {
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos)
                fuzzyNext = true;
            continue;
        }
        // Only a bare "#~" gets this far empty; unlike a blank line it leaves the current entry
        // open.
        if (line.empty())
            continue;

        // The keyword runs to the first blank, so msgid"x" without one is a single unknown word
        // with no value and is refused.
        std::string_view keyword = line.substr(0, line.find_first_of(" \t"));
        const std::string_view rest = Trim(line.substr(keyword.size()));
        if (line.front() == '"') {
            const auto piece = Unquote(line);
            if (!piece)
                return refuse("a string that is not closed or has an unknown escape");
            switch (field) {
            case Field::Context:
                entry.context += *piece;
                break;
            case Field::Id:
                entry.id += *piece;
                break;
            case Field::IdPlural:
                entry.idPlural += *piece;
                break;
            case Field::Translation:
                // The field becomes Translation only after a push_back, so back() exists.
                entry.translations.back() += *piece;
                break;
            case Field::None:
                return refuse("a string that follows no keyword");
            }
            continue;
        }
        const auto value = Unquote(rest);
        if (!value)
            return refuse(rest.starts_with('"')
                              ? "a string that is not closed or has an unknown escape"
                              : "expected a keyword and a quoted string");

        const auto begin = [&]() -> std::optional<PoError> {
            // The previous entry has to be stored first, since the lines below overwrite its
            // fields.
            if (auto error = finish())
                return error;
            started = true;
            entry.line = lineNumber;
            entry.fuzzy = fuzzyNext;
            entry.obsolete = obsolete;
            // Cleared so that one comment marks one entry only.
            fuzzyNext = false;
            return std::nullopt;
        };
        if (keyword == "msgctxt") {
            if (auto error = begin())
                return *error;
            entry.context = *value;
            field = Field::Context;
        } else if (keyword == "msgid") {
            // After msgctxt the entry is already open, and beginning again would lose its context.
            // Otherwise msgid opens a new entry even without a blank line before it.
            if (field != Field::Context)
                if (auto error = begin())
                    return *error;
            entry.id = *value;
            field = Field::Id;
        } else if (keyword == "msgid_plural") {
            if (field != Field::Id)
                return refuse("msgid_plural must follow msgid");
            entry.idPlural = *value;
            field = Field::IdPlural;
        } else if (keyword == "msgstr") {
            if (!entry.idPlural.empty())
                return refuse("a plural entry takes msgstr[N]");
            if (field != Field::Id)
                return refuse("msgstr must follow msgid");
            entry.translations.push_back(*value);
            field = Field::Translation;
        } else if (keyword.starts_with("msgstr[") && keyword.ends_with("]")) {
            // Seven characters for "msgstr[" and one for "]": "msgstr[10]" leaves "10".
            const std::string_view digits = keyword.substr(7, keyword.size() - 8);
            std::size_t index = 0;
            const auto [stop, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The index must equal the number of forms read so far, so forms run 0, 1, 2 without
            // gaps or repeats and a form's position is its index.
            if (error != std::errc{} || stop != digits.data() + digits.size() ||
                entry.idPlural.empty() || index != entry.translations.size())
                return refuse("msgstr[N] out of order, or on an entry without msgid_plural");
            entry.translations.push_back(*value);
            field = Field::Translation;
        } else {
            return refuse("unknown keyword");
        }
    }
    // The last entry needs no blank line after it.
    if (auto error = finish())
        return *error;
    return file;
}

// Gives the first line that starts with exactly this name, case included. A missing field and a
// blank one both give an empty string.
std::string HeaderField(std::string_view header, std::string_view name)
{
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = header.find('\n', at);
        const std::string_view line =
            header.substr(at, end == std::string_view::npos ? header.npos : end - at);
        at = end == std::string_view::npos ? header.size() : end + 1;
        // The size test makes the character after the name readable, and the colon keeps a longer
        // name with the same beginning from matching.
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':')
            return std::string(Trim(line.substr(name.size() + 1)));
    }
    return {};
}

} // namespace catalogue
