// SPDX-License-Identifier: GPL-3.0-or-later
// The choices as the report lists them: a row for every parameter each form
// takes, and each value read back as it was typed.
#include "ChoiceRows.h"
#include "Parameters.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace {

// The parameters a report leaves out: the figures do not depend on the
// thread count, and "matched" is the plan "both" at a precision of 0.
bool LeftOut(std::string_view key)
{
    return key == "threads" || key == "matched";
}

forms::Choices Typed(const forms::NetworkForm& form, std::string_view key, std::string_view text)
{
    forms::Choices choices;
    choices.form = form.Name();
    const forms::Parameter* parameter = forms::FindParameter(key);
    EXPECT_NE(nullptr, parameter) << key;
    if (parameter == nullptr)
        return choices;
    const forms::Judgement judged = forms::Judge(*parameter, text);
    EXPECT_EQ(forms::Problem::None, judged.problem) << key << " " << text;
    forms::Store(*parameter, choices, judged.value);
    return choices;
}

std::string ValueOf(const std::vector<forms::ChoiceRow>& rows, std::string_view key)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [key](const forms::ChoiceRow& row) { return row.key == key; });
    return found != rows.end() ? found->value : "(no row)";
}

TEST(ChoiceRows, EveryParameterAFormTakesHasARow)
{
    for (const forms::NetworkForm* form : forms::AllForms()) {
        SCOPED_TRACE(std::string(form->Name()));
        std::set<std::string_view> expected;
        const auto take = [&](const forms::Parameter& parameter) {
            if (forms::Applies(*form, parameter) && !LeftOut(parameter.key))
                expected.insert(parameter.key);
        };
        for (const forms::Parameter& parameter : forms::SharedParameters())
            take(parameter);
        for (const forms::Parameter& parameter : form->OwnParameters())
            take(parameter);

        std::set<std::string_view> listed;
        for (const forms::ChoiceRow& row : forms::ChoiceRows(*form, forms::Choices{}, ","))
            if (listed.insert(row.key).second) {
                EXPECT_FALSE(row.label.empty()) << row.key;
                EXPECT_EQ(std::string::npos, row.label.find('&')) << row.label;
                EXPECT_FALSE(row.value.empty()) << row.key;
            } else {
                ADD_FAILURE() << "twice: " << row.key;
            }
        EXPECT_EQ(expected, listed);
    }
}

// Each value typed as the command line takes it, and the text the report
// gives it back as: the typed number with the separator and the field's unit,
// a choice as the window's list shows it (its items are checked by name in
// tests/ui_analysis), or the window's word for none.
TEST(ChoiceRows, ValuesReadBackAsTyped)
{
    const struct
    {
        const char* form;
        const char* key;
        const char* typed;
        const char* expected;
    } rows[] = {
        {"polyphase", "resistors", "E96", "E96"},
        {"polyphase", "resistors", "exact", "Точные значения"},
        {"polyphase", "fit", "pairs", "Один или два резистора"},
        {"polyphase", "capacitors", "E12", "E12"},
        {"polyphase", "capacitors", "given", "Расчётная ёмкость"},
        {"polyphase", "capacitors-nf", "10,4.7", "10; 4,7 нФ"},
        {"polyphase", "drive", "quadrature", "Квадратурное (четыре источника)"},
        {"polyphase", "source-ohm", "50", "50 Ом"},
        {"polyphase", "load-ohm", "", "нет"},
        {"polyphase", "load-nf", "0.47", "0,47 нФ"},
        {"polyphase", "order", "best", "С наименьшими потерями"},
        {"polyphase", "order", "descending", "Секция N у входа"},
        {"polyphase", "taper", "optimal", "Оптимальные (наименьшие потери)"},
        {"polyphase", "tolerance-r", "1.5", "1,5 %"},
        {"polyphase", "tolerance-c", "2", "2 %"},
        {"polyphase", "match", "capacitors", "Конденсаторы секции"},
        {"polyphase", "match-pct", "0.25", "0,25 %"},
        {"polyphase", "distribution", "normal", "Нормальное (σ = допуск / 3)"},
        {"polyphase", "trials", "2500", "2500"},
        {"polyphase", "seed", "9007199254740991", "9007199254740991"},
        {"polyphase", "mc-points", "33", "33"},
        {"polyphase", "target", "42.5", "42,5 дБ"},
        {"polyphase", "target", "", "нет"},
        {"polyphase", "yield", "99.9", "99,9 %"},
        {"polyphase", "points", "1001", "1001"},
        {"allpass", "gain-ohm", "4700", "4700 Ом"},
        {"allpass", "opamp-gbw", "1e6", "1000000 Гц"},
        {"allpass", "opamp-gbw", "", "идеальные"},
        {"digital", "sample-rate", "44100", "44100 Гц"},
        {"digital", "coefficient-bits", "15", "15"},
        {"digital", "coefficient-bits", "", "двойная точность"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " = \"" + row.typed + "\"");
        const forms::NetworkForm* form = forms::FindForm(row.form);
        ASSERT_NE(nullptr, form);
        const forms::Choices choices = Typed(*form, row.key, row.typed);
        EXPECT_EQ(row.expected, ValueOf(forms::ChoiceRows(*form, choices, ","), row.key));
    }
}

// With each section's capacitor given, the series list says so by the name
// the netlist and the BOM give it, not by the series left chosen beneath.
TEST(ChoiceRows, GivenSectionCapacitorsNameTheCapacitorsChosen)
{
    const forms::NetworkForm* form = forms::FindForm("polyphase");
    ASSERT_NE(nullptr, form);
    forms::Choices choices = Typed(*form, "capacitors-nf", "10,4.7");
    choices.parts.capacitors = analysis::Series::E12;
    EXPECT_EQ("chosen", ValueOf(forms::ChoiceRows(*form, choices, ","), "capacitors"));
}

TEST(ChoiceRows, LabelsAreTheWindowsWithoutTheAccessKey)
{
    const forms::NetworkForm* form = forms::FindForm("polyphase");
    ASSERT_NE(nullptr, form);
    const std::vector<forms::ChoiceRow> rows = forms::ChoiceRows(*form, forms::Choices{}, ".");
    ASSERT_FALSE(rows.empty());
    // The resistors' field label, "&Resistor series", is "Ряд &резисторов" in Russian.
    EXPECT_EQ("resistors", rows.front().key);
    EXPECT_EQ("Ряд резисторов", rows.front().label);
}

} // namespace
