// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a person reads, in the language chosen: one lookup for every
// room, the front ends and the Qt-free ones alike. The texts live in GNU
// gettext catalogues under po/ (a template and one file per language), built
// into the program; an English text is its own id, and a language's file
// gives its translation. A text a catalogue lacks is shown as its id, and
// the tests fail on it, so a person never meets half a sentence.
#pragma once

#include "PluralRule.h"
#include "PoFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace catalogue {

enum class Language { Russian, English };

struct LanguageInfo
{
    Language language;
    std::string_view code; // "ru": the option's value and the catalogue's file name
    std::string_view name; // in the language itself: "Русский"
};

// The languages the program speaks, Russian first.
std::span<const LanguageInfo> Languages();
std::optional<Language> FindLanguage(std::string_view code);
const LanguageInfo& Info(Language language);

class Catalogue
{
public:
    // The catalogue of a PO file's text, or the file's first fault.
    static std::variant<Catalogue, PoError> FromPo(std::string_view poText);

    // The translation of id (in context; "" for none); nullptr where the
    // catalogue has none, or only an empty or fuzzy one.
    const PoEntry* Find(std::string_view context, std::string_view id) const;
    // The translation, or id itself where there is none.
    std::string_view Text(std::string_view context, std::string_view id) const;
    // The form for the count n, by the catalogue's own plural rule; without
    // a translation, id for n == 1 and idPlural otherwise (English's rule).
    std::string_view Plural(std::string_view context, std::string_view id,
                            std::string_view idPlural, std::uint64_t n) const;

    const PluralRule& Rule() const { return m_rule; }
    std::span<const PoEntry> Entries() const { return m_file.entries; }

private:
    PoFile m_file;
    PluralRule m_rule = std::get<PluralRule>(PluralRule::Parse("nplurals=2; plural=n != 1;"));
    std::unordered_map<std::string, std::size_t> m_index; // context + '\4' + id
};

// The catalogue built into the program for the language, read on first use
// (safe from any thread).
const Catalogue& Shipped(Language language);

// The language of this process's texts: the front end sets it once at start
// (and the window again when a person chooses another); English until then.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text id in the current language.
std::string_view Tr(std::string_view id);
std::string_view TrC(std::string_view context, std::string_view id);
// The form for the count n in the current language.
std::string_view TrN(std::string_view id, std::string_view idPlural, std::uint64_t n);
std::string_view TrNC(std::string_view context, std::string_view id, std::string_view idPlural,
                      std::uint64_t n);

// Marks id for the catalogue's template where the text is kept as data (a
// dialog template, a table) and looked up with Tr only when it is shown, so
// that it follows a language chosen later (xgettext's keyword "TrLater").
constexpr const char* TrLater(const char* id)
{
    return id;
}

// text with %1 .. %9 replaced by the arguments, in order; "%%" is one "%".
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments);

} // namespace catalogue
