// SPDX-License-Identifier: GPL-3.0-or-later
// What the forms hand the front ends as data: their files as entries the
// command line's options and the window's menu are made from, the ids of
// their titles and reasons with the words of both languages, and why a study
// has no noise.
#include "FormFiles.h"
#include "Catalogue.h"
#include "FormWords.h"
#include "PlotSubtitle.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

using catalogue::Language;

// What said gives with the catalogue in the language, the one of the suite
// kept.
template <typename Said> std::string In(Language language, const Said& said)
{
    const Language before = catalogue::CurrentLanguage();
    catalogue::SetLanguage(language);
    std::string words(said());
    catalogue::SetLanguage(before);
    return words;
}

// The text's words, and its words within a command-line sentence, in the
// language.
std::string SayIn(Language language, forms::Text text)
{
    return In(language, [text] { return forms::Say(text); });
}

std::string SayWithinIn(Language language, forms::Text text)
{
    return In(language, [text] { return forms::SayWithin(text); });
}

std::string WhyNotIn(Language language, const forms::NetworkForm& form, std::string_view key)
{
    return In(language, [&] { return forms::WhyNotText(form, key); });
}

class FormData : public testing::TestWithParam<const forms::NetworkForm*>
{
protected:
    const forms::NetworkForm& Form() const { return *GetParam(); }

    std::shared_ptr<const forms::FormStudy> Run() const
    {
        forms::Choices choices;
        choices.form = Form().Name();
        return Form().Run({5, 300.0, 3000.0, 22.0}, choices);
    }
};

std::string FormName(const testing::TestParamInfo<const forms::NetworkForm*>& info)
{
    return std::string(info.param->Name());
}

INSTANTIATE_TEST_SUITE_P(Registered, FormData,
                         testing::ValuesIn(forms::AllForms().begin(), forms::AllForms().end()),
                         FormName);

// Whether the file name is one the filter shows: "*.cir *.sp" shows "a.cir".
bool Shows(std::string_view patterns, std::string_view name)
{
    while (!patterns.empty()) {
        const std::size_t end = std::min(patterns.find(' '), patterns.size());
        const std::string_view pattern = patterns.substr(0, end);
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
        if (pattern.starts_with('*') && name.ends_with(pattern.substr(1)))
            return true;
    }
    return false;
}

TEST_P(FormData, WritesEachOfItsFilesUnderOneKeyWithANameItsFilterShows)
{
    const std::shared_ptr<const forms::FormStudy> study = Run();
    std::set<std::string_view> keys;
    for (const forms::FileExport& file : Form().Files()) {
        SCOPED_TRACE(std::string(file.key));
        EXPECT_TRUE(keys.insert(file.key).second);
        EXPECT_EQ(forms::FindFile(Form(), file.key), &file);
        EXPECT_TRUE(Shows(file.patterns, file.fileName)) << file.fileName;
        ASSERT_NE(file.write, nullptr);
        EXPECT_FALSE(file.write(*study, std::nullopt).empty());
        for (const forms::Text text :
             {file.help, file.lacking, file.fileType, file.menu, file.saveTitle}) {
            EXPECT_FALSE(SayIn(Language::English, text).empty());
            EXPECT_FALSE(SayIn(Language::Russian, text).empty());
        }
    }
    EXPECT_EQ(forms::FindFile(Form(), "no-such-file"), nullptr);
}

// The command line makes one option of a key and the window one menu item,
// with the words of the first form that writes it: every form that writes a
// key means the same kind of file by it. And no two kinds share a suggested
// name, so that saving one never offers to replace another (a C header of
// the digital pair was once offered under the op-amp chains' name).
TEST(FormFiles, AKeyIsOneKindOfFileAndEachKindHasANameOfItsOwn)
{
    std::map<std::string_view, const forms::FileExport*> kinds;
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const forms::FileExport& file : form->Files()) {
            const auto [known, added] = kinds.emplace(file.key, &file);
            if (added)
                continue;
            SCOPED_TRACE(std::string(form->Name()) + " " + std::string(file.key));
            EXPECT_EQ(known->second->fileName, file.fileName);
            EXPECT_EQ(known->second->patterns, file.patterns);
            EXPECT_EQ(known->second->help, file.help);
            EXPECT_EQ(known->second->menu, file.menu);
            EXPECT_EQ(known->second->saveTitle, file.saveTitle);
            EXPECT_EQ(known->second->lacking, file.lacking);
        }
    EXPECT_EQ(kinds.size(), 4u);
    std::set<std::string_view> names;
    for (const auto& [key, file] : kinds)
        EXPECT_TRUE(names.insert(file->fileName).second) << key << ": " << file->fileName;
}

// A refusal on the command line reads "--x: does not apply to --topology F,
// <reason>", the window's tooltip is the Russian sentence: every reason a
// form gives for a shared parameter has both, and every reason for another
// form's own parameter has the window's.
TEST_P(FormData, GivesEveryReasonInTheWordsOfItsFrontEnds)
{
    for (const forms::Parameter& shared : forms::SharedParameters()) {
        const std::optional<forms::Text> why = Form().Refuses(shared.key);
        EXPECT_EQ(forms::Applies(Form(), shared), !why) << shared.key;
        if (!why)
            continue;
        EXPECT_FALSE(SayWithinIn(Language::English, *why).empty()) << shared.key;
        EXPECT_FALSE(SayIn(Language::Russian, *why).empty()) << shared.key;
        EXPECT_EQ(WhyNotIn(Language::Russian, Form(), shared.key), SayIn(Language::Russian, *why));
        EXPECT_EQ(WhyNotIn(Language::English, Form(), shared.key), SayIn(Language::English, *why));
    }
    for (const forms::NetworkForm* other : forms::AllForms())
        for (const forms::Parameter& own : other->OwnParameters()) {
            if (other == &Form())
                continue;
            const std::string text = WhyNotIn(Language::Russian, Form(), own.key);
            EXPECT_TRUE(text.starts_with("Не действует для ")) << own.key << ": " << text;
            const std::string english = WhyNotIn(Language::English, Form(), own.key);
            EXPECT_TRUE(english.starts_with("Does not apply to ")) << own.key << ": " << english;
        }
}

TEST(FormWords, EachFormHasATitleOfItsOwnInBothLanguages)
{
    std::set<std::string> english;
    std::set<std::string> russian;
    for (const forms::NetworkForm* form : forms::AllForms()) {
        const std::string en = SayIn(Language::English, form->Title());
        const std::string ru = SayIn(Language::Russian, form->Title());
        EXPECT_FALSE(en.empty()) << form->Name();
        EXPECT_FALSE(ru.empty()) << form->Name();
        EXPECT_TRUE(english.insert(en).second) << en;
        EXPECT_TRUE(russian.insert(ru).second) << ru;
    }
}

TEST(FormWords, PutsTheArgumentInPlaceOfItsMark)
{
    using forms::Text;
    EXPECT_EQ(In(Language::Russian, [] { return forms::Say(Text::NotForForm, "X"); }),
              "Не действует для схемы «X».");
    EXPECT_EQ(In(Language::English, [] { return forms::Say(Text::NotForForm, "X"); }),
              "Does not apply to the “X” network.");
    EXPECT_EQ(In(Language::English, [] { return forms::Say(Text::PolyphaseTitle, "X"); }),
              "Polyphase RC network");
    EXPECT_EQ(SayWithinIn(Language::English, Text::PolyphaseTitle), "the passive RC ring");
}

// A study whose response carries no noise anywhere says why, and one that
// says why carries none: the noise chart's note comes from the figures.
TEST_P(FormData, SaysWhyItsFiguresHaveNoNoiseExactlyWhenTheyHaveNone)
{
    const auto study = Run(); // kept while its figures are read
    const forms::Figures& figures = study->Shown();
    bool noise = false;
    for (const analysis::ResponsePoint& point : figures.response)
        noise = noise || !std::isnan(point.noiseNvRtHz);
    EXPECT_EQ(figures.noNoise.has_value(), !noise);
    if (figures.noNoise) {
        EXPECT_FALSE(SayIn(Language::Russian, *figures.noNoise).empty());
    }
}

} // namespace

// The line under a saved chart and atop the report names each choice by the
// title the window's list gives it, small within the line, never by its
// option's name ("E24 (pairs)", "given", "normal" and "resistors" read as
// English words in the Russian line once).
TEST(PlotSubtitle, NamesEachChoiceByItsTitle)
{
    forms::Choices choices;
    choices.parts.resistors = analysis::Series::E24;
    choices.parts.fit = analysis::ResistorFit::Pairs;
    choices.tolerance.resistorPct = 1.0;
    choices.tolerance.capacitorPct = 2.5;
    choices.tolerance.distribution = analysis::Distribution::Normal;
    choices.tolerance.matching = analysis::Matching::Resistors;
    choices.tolerance.trials = 500;
    const forms::DesignInput design{5, 250.0, 3400.0, 15.0};
    const std::string russian = In(Language::Russian, [&] {
        return forms::PlotSubtitle(*forms::FindForm("polyphase"), design, choices);
    });
    EXPECT_EQ(russian, "Полифазная RC-цепь · полоса 250–3400 Гц · секций: 5 · C = 15 нФ · "
                       "резисторы E24 (один или два резистора), конденсаторы расчётная ёмкость · "
                       "допуски R 1 %, C 2.5 %, нормальное (σ = допуск / 3), подбор: резисторы "
                       "секции ±0.5 %, испытаний: 500");
    const std::string english = In(Language::English, [&] {
        return forms::PlotSubtitle(*forms::FindForm("polyphase"), design, choices);
    });
    EXPECT_TRUE(english.starts_with("Polyphase RC network · band 250–3400 Hz · sections: 5 · "
                                    "C = 15 nF · resistors E24 ("))
        << english;
    // "normal" is also the first word of that distribution's title.
    EXPECT_NE(std::string::npos, english.find("normal (σ = tolerance / 3)")) << english;
    for (const char* name : {"(pairs)", "given", "both"})
        EXPECT_EQ(std::string::npos, english.find(name)) << name << " in " << english;
}
