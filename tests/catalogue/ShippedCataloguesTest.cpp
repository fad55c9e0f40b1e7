// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues the program ships: each language's file reads, translates
// every text of the template (none missing, none fuzzy, none empty), has no
// text the template lacks, and keeps each text's %1 .. %9; the program holds
// the files as they are in po/.
#include "Catalogue.h"
#include "PoFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>

namespace {

// Compares the .po files under PO_DIR with the template quadrature.pot and with the catalogues the
// program holds. The first test goes both ways, from each template text to its translation and
// from each catalogue entry back to the template; the second looks up every entry of a file in the
// shipped catalogue. The helpers read the files, reduce a text to its placeholders and name an
// entry in failure messages. A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file that fails to parse marks the test as failed but does not end it; the caller goes on with
// an empty PoFile.
catalogue::PoFile ReadFile(const std::string& name)
{
    auto read = catalogue::ReadPo(ReadText(std::string(PO_DIR) + "/" + name));
    if (auto* error = std::get_if<catalogue::PoError>(&read)) {
        ADD_FAILURE() << name << ":" << error->line << ": " << error->problem;
        return {};
    }
    return std::get<catalogue::PoFile>(read);
}

// A multiset ignores order but keeps repeats: "%2 of %1" matches "%1: %2", while a text that uses
// %1 twice does not match one that uses it once.
std::multiset<std::string> Placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
        if (text[at] == '%' && text[at + 1] >= '1' && text[at + 1] <= '9')
            found.insert(text.substr(at, 2));
    return found;
}

std::string Name(const catalogue::PoEntry& entry)
{
    return entry.context.empty() ? "\"" + entry.id + "\""
                                 : entry.context + ": \"" + entry.id + "\"";
}

TEST(ShippedCatalogues, EveryLanguageTranslatesEveryTextOfTheTemplate)
{
    const catalogue::PoFile pot = ReadFile("quadrature.pot");
    ASSERT_FALSE(pot.entries.empty());
    for (const catalogue::LanguageInfo& language : catalogue::Languages()) {
        const std::string file = std::string(language.code) + ".po";
        auto made = catalogue::Catalogue::FromPo(ReadText(std::string(PO_DIR) + "/" + file));
        ASSERT_TRUE(std::holds_alternative<catalogue::Catalogue>(made))
            << file << ": " << std::get<catalogue::PoError>(made).problem;
        const auto& texts = std::get<catalogue::Catalogue>(made);
        std::set<std::string> templated;
        for (const catalogue::PoEntry& wanted : pot.entries) {
            // The separator keeps the pair unambiguous: without it, context "a" with id "bc" and
            // context "ab" with id "c" would share a key.
            templated.insert(wanted.context + '\4' + wanted.id);
            const catalogue::PoEntry* found = texts.Find(wanted.context, wanted.id);
            if (found == nullptr) {
                ADD_FAILURE() << file << " lacks " << Name(wanted) << " (or has it empty or fuzzy)";
                // Goes on to the next text, so one run reports all gaps of a language and the null
                // pointer is not followed.
                continue;
            }
            EXPECT_EQ(found->idPlural, wanted.idPlural) << file << ": " << Name(wanted);
            // Each plural form is held to the placeholders of the singular id, so a form that
            // drops %1 fails.
            for (const std::string& translation : found->translations)
                EXPECT_EQ(Placeholders(translation), Placeholders(wanted.id))
                    << file << ": " << Name(wanted) << " → \"" << translation << "\"";
        }
        for (const catalogue::PoEntry& entry : texts.Entries())
            EXPECT_TRUE(templated.count(entry.context + '\4' + entry.id) == 1)
                << file << ":" << entry.line << ": " << Name(entry) << " is not in the template";
    }
}

TEST(ShippedCatalogues, TheProgramHoldsTheFilesOfPo)
{
    for (const catalogue::LanguageInfo& language : catalogue::Languages()) {
        const catalogue::Catalogue& shipped = catalogue::Shipped(language.language);
        const catalogue::PoFile file = ReadFile(std::string(language.code) + ".po");
        // The loop below walks the file's entries only; without this comparison, additional
        // entries in the shipped catalogue would go unnoticed.
        ASSERT_EQ(shipped.Entries().size(), file.entries.size()) << language.code;
        for (const catalogue::PoEntry& entry : file.entries)
            EXPECT_EQ(shipped.Text(entry.context, entry.id), entry.translations.front())
                << language.code << ": " << Name(entry);
    }
}

} // namespace
