// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormWords.h"

#include "NetworkForm.h"

#include <array>
#include <cstddef>

namespace forms {
namespace {

struct Words
{
    Text text;
    std::string_view english;
    std::string_view russian;
};

// In the order of the enumeration: a test checks that every row sits at its
// id's place.
constexpr std::array kWords = {
    Words{Text::PolyphaseTitle, "the passive RC ring", "Полифазная RC-цепь"},
    Words{Text::AllpassTitle, "two chains of op-amp all-pass sections",
          "Две цепочки фазовращателей (ОУ)"},
    Words{Text::DigitalTitle, "two chains of digital (IIR) all-pass sections",
          "Цифровая пара (БИХ)"},
    Words{Text::NoOpAmps, "",
          "Не действует для пассивной RC-цепи: в ней нет операционных усилителей."},
    Words{Text::OpAmpsIsolateSourceAndLoad, "",
          "Не действует для цепочек на ОУ: операционные усилители развязывают вход "
          "и выходы, источник и нагрузка на отклик не влияют."},
    Words{Text::OneSource, "", "Не действует для цепочек на ОУ: у них один вход, источник один."},
    Words{Text::SectionOrderIrrelevant, "",
          "Не действует для цепочек на ОУ: каждая секция развязана усилителем, порядок "
          "не важен."},
    Words{Text::SectionsDoNotLoadEachOther, "",
          "Не действует для цепочек на ОУ: усилители развязывают секции, их импедансы "
          "не нагружают друг друга."},
    Words{Text::PartsVaryAlone, "whose parts all vary on their own",
          "Не действует для цепочек на ОУ: у каждой секции свои детали, подбирать их в "
          "комплекты не нужно — все детали считаются независимыми."},
    Words{Text::SectionsAreCoefficients,
          "whose sections are coefficients, not resistors and capacitors",
          "Не действует для цифровой пары: её секции — коэффициенты, а не резисторы "
          "и конденсаторы."},
    Words{Text::CoefficientsDoNotDrift,
          "whose coefficients do not drift: there is no tolerance study "
          "(--coefficient-bits gives their rounding)",
          "Не действует для цифровой пары: коэффициенты не имеют допусков; их "
          "округление задаёт число бит."},
    Words{Text::NoAnalogCircuit, "", "Не действует для цифровой пары: в ней нет аналоговых цепей."},
    Words{Text::NotForForm, "", "Не действует для схемы «%1»."},
    Words{Text::NoNoiseOfOpAmps, "",
          "Для цепочек на ОУ шум не рассчитывается: он зависит от шума выбранных ОУ."},
    Words{Text::NoNoiseWithoutResistors, "",
          "У цифровой пары нет резисторов — нет и теплового шума."},
    Words{Text::NoNoiseForForm, "", "Для схемы «%1» шум не рассчитывается."},
    Words{Text::NetlistHelp, "Netlist of the built network for ngspice", ""},
    Words{Text::NetlistLacking, "no netlist", ""},
    Words{Text::NetlistMenu, "", "Список соединений &SPICE..."},
    Words{Text::NetlistSaveTitle, "", "Сохранить список соединений SPICE"},
    Words{Text::NetlistFileType, "", "Список соединений SPICE"},
    Words{Text::BomHelp, "Bill of materials as CSV", ""},
    Words{Text::BomLacking, "no bill of materials", ""},
    Words{Text::BomMenu, "", "&Спецификация деталей (BOM, CSV)..."},
    Words{Text::BomSaveTitle, "", "Сохранить спецификацию деталей"},
    Words{Text::HeaderHelp, "C header of the digital pair's coefficients", ""},
    Words{Text::HeaderLacking, "no coefficient header", ""},
    Words{Text::HeaderMenu, "", "&Заголовок C с коэффициентами..."},
    Words{Text::HeaderSaveTitle, "", "Сохранить заголовок C"},
    Words{Text::HeaderFileType, "", "Заголовок C"},
    Words{Text::CoefficientsHelp, "The digital pair's coefficients as CSV", ""},
    Words{Text::CoefficientsLacking, "no coefficients", ""},
    Words{Text::CoefficientsMenu, "", "&Коэффициенты (CSV)..."},
    Words{Text::CoefficientsSaveTitle, "", "Сохранить коэффициенты"},
    Words{Text::CsvFileType, "", "Таблица CSV"},
};

constexpr bool InOrder()
{
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (static_cast<std::size_t>(kWords[i].text) != i)
            return false;
    return static_cast<std::size_t>(Text::CsvFileType) + 1 == kWords.size();
}
static_assert(InOrder(), "every text's row sits at its id's place");

} // namespace

std::string_view Say(Text text, Language language)
{
    const Words& words = kWords[static_cast<std::size_t>(text)];
    return language == Language::English ? words.english : words.russian;
}

std::string Say(Text text, Language language, std::string_view argument)
{
    std::string said(Say(text, language));
    const std::size_t at = said.find("%1");
    if (at != std::string::npos)
        said.replace(at, 2, argument);
    return said;
}

std::string WhyNotText(const NetworkForm& form, std::string_view key, Language language)
{
    if (const std::optional<Text> why = form.Refuses(key))
        if (const std::string_view words = Say(*why, language); !words.empty())
            return std::string(words);
    return Say(Text::NotForForm, language, TitleOf(form, language));
}

std::string_view TitleOf(const NetworkForm& form, Language language)
{
    return Say(form.Title(), language);
}

} // namespace forms
