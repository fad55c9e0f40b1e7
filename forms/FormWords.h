// SPDX-License-Identifier: GPL-3.0-or-later
// The words of what the forms hand out: a form hands out a text's id (its
// title, why a parameter does not apply to it, why its figures have no
// noise, what its files are called) and each front end puts it in words in
// the catalogue's current language. Every such text is here, one row an id,
// its English words the catalogue's id (po/ has their translations).
#pragma once

#include <string>
#include <string_view>

namespace forms {

class NetworkForm;

enum class Text {
    // A form's title: the command line's --topology help, the window's
    // "Схема" list, the report and the chart subtitles.
    PolyphaseTitle,
    AllpassTitle,
    DigitalTitle,
    // Why a parameter does not apply to a form (after "does not apply to
    // --topology X, " on the command line; the tooltip of its field in the
    // window).
    NoOpAmps,
    OpAmpsIsolateSourceAndLoad,
    OneSource,
    SectionOrderIrrelevant,
    SectionsDoNotLoadEachOther,
    PartsVaryAlone,
    SectionsAreCoefficients,
    CoefficientsDoNotDrift,
    NoAnalogCircuit,
    // Why a parameter does not apply, where the form gives no reason of its
    // own; %1 is the form's title.
    NotForForm,
    // Why the figures of a form have no noise; NoNoiseForForm where the form
    // gives no reason of its own, %1 its title.
    NoNoiseOfOpAmps,
    NoNoiseWithoutResistors,
    NoNoiseForForm,
    // The files a form writes: the command line's option help (without "(-
    // for standard output)"), the file a form lacks ("which has no netlist"),
    // the window's menu item, its save dialog's title and its file type.
    NetlistHelp,
    NetlistLacking,
    NetlistMenu,
    NetlistSaveTitle,
    NetlistFileType,
    BomHelp,
    BomLacking,
    BomMenu,
    BomSaveTitle,
    HeaderHelp,
    HeaderLacking,
    HeaderMenu,
    HeaderSaveTitle,
    HeaderFileType,
    CoefficientsHelp,
    CoefficientsLacking,
    CoefficientsMenu,
    CoefficientsSaveTitle,
    CsvFileType,
};

// The words of the text in the current language.
std::string_view Say(Text text);

// The text's catalogue id (its English words), for a front end that looks
// it up itself.
std::string_view IdOf(Text text);

// The words with %1 replaced by argument.
std::string Say(Text text, std::string_view argument);

// The text as the command line's sentences take it, in the current
// language: a title within "polyphase (the passive RC ring)", a reason after
// "does not apply to --topology allpass, " ("whose parts all vary on their
// own"); "" where a sentence takes the text in no words of its own.
std::string_view SayWithin(Text text);

// Why the parameter of this key does not apply to the form: the form's
// reason, or NotForForm with its title.
std::string WhyNotText(const NetworkForm& form, std::string_view key);

// The form's title.
std::string_view TitleOf(const NetworkForm& form);

} // namespace forms
