// SPDX-License-Identifier: GPL-3.0-or-later
#include "Catalogue.h"

#include "ShippedCatalogues.h"

#include <array>
#include <atomic>

namespace catalogue {

namespace {

// Turns PO text into indexed catalogues and answers text lookups in the process's current
// language. FromPo takes the plural rule from the header and maps each context and id to an
// entry's position; Find goes through that map, and Text and Plural fall back on the ids when it
// gives nothing. The Tr functions join the shared g_language with Shipped, which keeps one
// catalogue per row of kLanguages, paired by position. SetLanguage therefore changes later lookups
// only; views handed out before keep their old text.
constexpr std::array kLanguages{
    LanguageInfo{Language::Russian, "ru", "Русский"},
    LanguageInfo{Language::English, "en", "English"},
};

// The separator keeps pairs apart that would otherwise join alike: "ab" + "c" and "a" + "bc". An
// empty context still gets it, so building and looking up must both come through here.
std::string Key(std::string_view context, std::string_view id)
{
    std::string key(context);
    key += '\4'; // gettext's own separator of a context from its id
    key += id;
    return key;
}

std::atomic<Language> g_language{Language::English};

} // namespace

std::span<const LanguageInfo> Languages()
{
    return kLanguages;
}

// The match is exact and case-sensitive: "RU" finds nothing.
std::optional<Language> FindLanguage(std::string_view code)
{
    for (const LanguageInfo& info : kLanguages)
        if (info.code == code)
            return info.language;
    return std::nullopt;
}

const LanguageInfo& Info(Language language)
{
    for (const LanguageInfo& info : kLanguages)
        if (info.language == language)
            return info;
    return kLanguages.front();
}

std::variant<Catalogue, PoError> Catalogue::FromPo(std::string_view poText)
{
    auto read = ReadPo(poText);
    if (auto* error = std::get_if<PoError>(&read))
        return *error;
    Catalogue catalogue;
    catalogue.m_file = std::move(std::get<PoFile>(read));
    const std::string forms = HeaderField(catalogue.m_file.header, "Plural-Forms");
    // A header without Plural-Forms keeps the two-form rule the member starts with.
    if (!forms.empty()) {
        auto rule = PluralRule::Parse(forms);
        if (auto* problem = std::get_if<std::string>(&rule))
            return PoError{0, "Plural-Forms: " + *problem};
        catalogue.m_rule = std::move(std::get<PluralRule>(rule));
    }
    for (std::size_t at = 0; at < catalogue.m_file.entries.size(); ++at) {
        const PoEntry& entry = catalogue.m_file.entries[at];
        // Plural indexes translations by FormOf without a check of its own and relies on this
        // equality: under nplurals=3 an entry with two forms is refused here.
        if (!entry.idPlural.empty() && entry.translations.size() != catalogue.m_rule.Forms())
            return PoError{entry.line, "the entry's forms differ from the header's nplurals"};
        // The index holds positions, not pointers, so it stays right when the catalogue is moved
        // or copied.
        if (!catalogue.m_index.emplace(Key(entry.context, entry.id), at).second)
            return PoError{entry.line, "the id is given twice"};
    }
    return catalogue;
}

const PoEntry* Catalogue::Find(std::string_view context, std::string_view id) const
{
    const auto found = m_index.find(Key(context, id));
    if (found == m_index.end())
        return nullptr;
    const PoEntry& entry = m_file.entries[found->second];
    if (entry.fuzzy)
        return nullptr;
    // One empty form rejects the whole entry, so Plural can't return a blank for some counts only.
    for (const std::string& translation : entry.translations)
        if (translation.empty())
            return nullptr;
    return &entry;
}

std::string_view Catalogue::Text(std::string_view context, std::string_view id) const
{
    const PoEntry* entry = Find(context, id);
    // ReadPo refuses entries without msgstr, so front() exists. The fallback is a view of the
    // caller's own id, which must outlive the result.
    return entry != nullptr ? std::string_view(entry->translations.front()) : id;
}

std::string_view Catalogue::Plural(std::string_view context, std::string_view id,
                                   std::string_view idPlural, std::uint64_t n) const
{
    const PoEntry* entry = Find(context, id);
    if (entry == nullptr || entry->idPlural.empty())
        return n == 1 ? id : idPlural;
    return entry->translations[m_rule.FormOf(n)];
}

const Catalogue& Shipped(Language language)
{
    // Read once: a shipped catalogue that does not read is a fault of the
    // build, which the tests catch; the program then shows the ids.
    static const std::array<Catalogue, kLanguages.size()> catalogues = [] {
        std::array<Catalogue, kLanguages.size()> read;
        for (std::size_t at = 0; at < kLanguages.size(); ++at) {
            auto one = Catalogue::FromPo(ShippedPo(kLanguages[at].code));
            if (auto* catalogue = std::get_if<Catalogue>(&one))
                read[at] = std::move(*catalogue);
        }
        return read;
    }();
    for (std::size_t at = 0; at < kLanguages.size(); ++at)
        if (kLanguages[at].language == language)
            return catalogues[at];
    // A value outside kLanguages gets the first row's catalogue, as Info gives the first row.
    return catalogues.front();
}

void SetLanguage(Language language)
{
    g_language.store(language);
}
Language CurrentLanguage()
{
    return g_language.load();
}

std::string_view Tr(std::string_view id)
{
    return Shipped(CurrentLanguage()).Text({}, id);
}
std::string_view TrC(std::string_view context, std::string_view id)
{
    return Shipped(CurrentLanguage()).Text(context, id);
}
std::string_view TrN(std::string_view id, std::string_view idPlural, std::uint64_t n)
{
    return Shipped(CurrentLanguage()).Plural({}, id, idPlural, n);
}
std::string_view TrNC(std::string_view context, std::string_view id, std::string_view idPlural,
                      std::uint64_t n)
{
    return Shipped(CurrentLanguage()).Plural(context, id, idPlural, n);
}

// Works in one pass over text, so a "%2" inside an argument is not replaced again. "%1 of %2%%"
// with "3" and "7" gives "3 of 7%".
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '%' && at + 1 < text.size()) {
            const char next = text[at + 1];
            if (next == '%') {
                filled += '%';
                ++at;
                continue;
            }
            // One digit only: "%12" is the first argument followed by "2". "%0", "%d" and a "%" at
            // the end are copied as they stand.
            if (next >= '1' && next <= '9') {
                const auto index = static_cast<std::size_t>(next - '1');
                if (index < arguments.size())
                    filled += *(arguments.begin() + index);
                else
                    filled += text.substr(at, 2); // left in sight: an argument is missing
                ++at;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

} // namespace catalogue
