// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of parameters both front ends judge by: each limit accepted
// and the value just past it refused, one rule for whole numbers, and the
// command line's words for a refusal.
#include "Parameters.h"
#include "Catalogue.h"
#include "Registry.h"
#include "ScopedLanguage.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

struct Row
{
    const char* key;
    const char* text;
    bool accepted;
};

// Each row's expectation is the stated limit of the value (the README's
// option table) or the calculator's number syntax.
const Row kRows[] = {
    {"source-ohm", "0", true},
    {"source-ohm", "-1e-9", false},
    {"source-ohm", "1e9", true},
    {"source-ohm", "1.000001e9", false},
    {"load-ohm", "", true},
    {"load-ohm", "0", false},
    {"load-ohm", "1e9", true},
    {"load-ohm", "1e15", false},
    {"load-nf", "1e6", true},
    {"load-nf", "1e12", false},
    {"load-nf", "0", false},
    {"gain-ohm", "1e9", true},
    {"gain-ohm", "1e20", false},
    {"gain-ohm", "0", false},
    {"tolerance-r", "0", true},
    {"tolerance-r", "50", true},
    {"tolerance-r", "50.0001", false},
    {"tolerance-c", "-0.0001", false},
    {"target", "300", true},
    {"target", "300.0001", false},
    {"target", "0", false},
    {"target", "400", false},
    {"trials", "1", true},
    {"trials", "0", false},
    {"trials", "10000000", true},
    {"trials", "10000001", false},
    {"trials", " 10", true},
    {"seed", " 10", true},
    {"trials", "+10 ", true},
    {"seed", "+10 ", true},
    {"trials", "1e4", false},
    {"seed", "1e4", false},
    {"seed", "0", true},
    {"seed", "-1", false},
    {"seed", "9007199254740991", true},
    {"seed", "9007199254740992", false},
    {"seed", "99999999999999999999999", false},
    {"mc-points", "2", true},
    {"mc-points", "1", false},
    {"mc-points", "10001", true},
    {"mc-points", "10002", false},
    {"points", "2", true},
    {"points", "10002", false},
    {"threads", "1", true},
    {"threads", "64", true},
    {"threads", "65", false},
    {"resistors", "E192", true},
    {"resistors", "e96", true},
    {"resistors", "E7", false},
    {"capacitors", "E24", true},
    {"capacitors", "E48", false},
    {"fit", "pairs", true},
    {"fit", "Pairs", false},
    {"order", "descending", true},
    {"order", "best", true},
    {"order", "Best", false},
    {"taper", "optimal", true},
    {"taper", "none", true},
    {"taper", "linear", false},
    {"distribution", "gauss", false},
    {"source-ohm", "1,5", false},
    {"source-ohm", "inf", false},
    {"source-ohm", "nan", false},
    {"capacitors-nf", "22", true},
    {"capacitors-nf", "0.001,10000", true},
    {"capacitors-nf", "0.0009", false},
    {"capacitors-nf", "22,10001", false},
    {"capacitors-nf", "22,,10", false},
    {"capacitors-nf", "22,10,", false},
    {"capacitors-nf", "", false},
};

TEST(Parameters, EachLimitIsAcceptedAndTheValuePastItRefused)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.key) + " \"" + row.text + "\"");
        const forms::Parameter* parameter = forms::FindParameter(row.key);
        ASSERT_NE(parameter, nullptr);
        const forms::Judgement judged = forms::Judge(*parameter, row.text);
        EXPECT_EQ(judged.problem == forms::Problem::None, row.accepted);
    }
}

TEST(Parameters, RefusalsSayTheLimits)
{
    // The command line's words, in its default language.
    const testing_support::ScopedLanguage english(catalogue::Language::English);
    const struct
    {
        const char* key;
        const char* text;
        const char* message;
    } rows[] = {
        {"source-ohm", "-1", "--source-ohm: Please enter a number from 0 to 1000000000."},
        {"target", "0", "--target: Please enter a number above 0 and at most 300."},
        {"trials", "x", "--trials: Please enter an integer between 1 and 10000000."},
        {"tolerance-c", "5%", "--tolerance-c: Please enter a number."},
        {"fit", "closest", "--fit: expected nearest, best or pairs"},
    };
    for (const auto& row : rows) {
        const forms::Parameter& parameter = *forms::FindParameter(row.key);
        EXPECT_EQ(forms::EnglishRefusal(parameter, forms::Judge(parameter, row.text).problem),
                  row.message);
    }
}

// A list is judged value by value; its first wrong value is named, counted
// from 1, and the values kept in order.
TEST(Parameters, ListsNameTheirWrongValue)
{
    // The command line's words, in its default language.
    const testing_support::ScopedLanguage english(catalogue::Language::English);
    const forms::Parameter& parameter = *forms::FindParameter("capacitors-nf");
    const forms::Judgement good = forms::Judge(parameter, "22, 10,4.7");
    ASSERT_EQ(good.problem, forms::Problem::None);
    EXPECT_EQ(std::get<std::vector<double>>(good.value), (std::vector<double>{22.0, 10.0, 4.7}));
    const struct
    {
        const char* text;
        std::size_t item;
        const char* message;
    } rows[] = {
        {"22,0,1", 2, "--capacitors-nf: section 2: Please enter a number from 0.001 to 10000."},
        {"22,10,x", 3, "--capacitors-nf: section 3: Please enter a number."},
    };
    for (const auto& row : rows) {
        const forms::Judgement judged = forms::Judge(parameter, row.text);
        EXPECT_EQ(judged.item, row.item);
        EXPECT_EQ(forms::EnglishRefusal(parameter, judged.problem, judged.item), row.message);
    }
}

TEST(Parameters, BlankOptionalNumberIsNone)
{
    const forms::Judgement judged = forms::Judge(*forms::FindParameter("target"), " \t");
    EXPECT_EQ(judged.problem, forms::Problem::None);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(judged.value));
}

// The words the tables give a person (the window's labels, units, boxes and
// list items, the rows' labels, the blank's meaning, the help of the command
// line) are the catalogue's English ids, each with its Russian.
TEST(ParameterWords, AreEnglishIdsWithTheirRussian)
{
    std::vector<const forms::Parameter*> parameters;
    for (const forms::Parameter& parameter : forms::SharedParameters())
        parameters.push_back(&parameter);
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const forms::Parameter& parameter : form->OwnParameters())
            parameters.push_back(&parameter);
    // The lead bytes of U+0400 .. U+047F in UTF-8: Russian's letters.
    const auto cyrillic = [](std::string_view text) {
        return text.find_first_of("\xD0\xD1") != std::string_view::npos;
    };
    // A series' name and a unit without letters are no words.
    const std::regex noWord("E[0-9]+|%");
    const catalogue::Catalogue& russian = catalogue::Shipped(catalogue::Language::Russian);
    for (const forms::Parameter* parameter : parameters) {
        std::vector<std::string_view> words = {
            parameter->help,     parameter->label,     parameter->unit,      parameter->group,
            parameter->rowLabel, parameter->noneTitle, parameter->needsTitle};
        words.insert(words.end(), parameter->choiceTitles.begin(), parameter->choiceTitles.end());
        for (const std::string_view word : words) {
            const std::string text(word);
            if (text.empty() || std::regex_match(text, noWord))
                continue;
            EXPECT_FALSE(cyrillic(text)) << parameter->key << ": " << text;
            const catalogue::PoEntry* entry = russian.Find({}, word);
            ASSERT_NE(entry, nullptr) << parameter->key << ": " << text;
            EXPECT_TRUE(cyrillic(entry->translations.front()))
                << parameter->key << ": " << text << " -> " << entry->translations.front();
        }
    }
}

} // namespace
