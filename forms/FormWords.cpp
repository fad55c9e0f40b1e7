// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormWords.h"

#include "NetworkForm.h"

#include "Catalogue.h"

#include <array>
#include <cstddef>

namespace forms {
namespace {

using catalogue::TrLater;

// A text's catalogue ids: its words, and where a sentence of the command
// line takes it in other words, those.
struct Words
{
    Text text;
    // This is also the key the translations are looked up by, so changing a word here changes the
    // id and the translation has to follow.
    const char* words;
    // Left out of most rows. It stays nullptr there, which SayWithin turns into an empty view.
    const char* within = nullptr;
};

// In the order of the enumeration: a test checks that every row sits at its
// id's place.
constexpr std::array kWords = {
    Words{Text::PolyphaseTitle, TrLater("Polyphase RC network"), TrLater("the passive RC ring")},
    Words{Text::AllpassTitle, TrLater("Two chains of all-pass sections (op-amps)"),
          TrLater("two chains of op-amp all-pass sections")},
    Words{Text::DigitalTitle, TrLater("Digital pair (IIR)"),
          TrLater("two chains of digital (IIR) all-pass sections")},
    Words{Text::NoOpAmps,
          TrLater("Does not apply to the passive RC network: it has no operational amplifiers.")},
    Words{Text::OpAmpsIsolateSourceAndLoad,
          TrLater("Does not apply to the op-amp chains: the operational amplifiers isolate the "
                  "input and the outputs, the source and the load do not affect the response.")},
    Words{Text::OneSource,
          TrLater("Does not apply to the op-amp chains: they have one input, so one source.")},
    Words{Text::SectionOrderIrrelevant,
          TrLater("Does not apply to the op-amp chains: an amplifier isolates each section, their "
                  "order does not matter.")},
    Words{Text::SectionsDoNotLoadEachOther,
          TrLater("Does not apply to the op-amp chains: the amplifiers isolate the sections, their "
                  "impedances do not load each other.")},
    Words{Text::PartsVaryAlone,
          TrLater("Does not apply to the op-amp chains: each section has parts of its own, there "
                  "is no need to sort them into sets — every part is taken as independent."),
          TrLater("whose parts all vary on their own")},
    Words{Text::SectionsAreCoefficients,
          TrLater("Does not apply to the digital pair: its sections are coefficients, not "
                  "resistors and capacitors."),
          TrLater("whose sections are coefficients, not resistors and capacitors")},
    Words{Text::CoefficientsDoNotDrift,
          TrLater("Does not apply to the digital pair: the coefficients have no tolerances; the "
                  "number of bits sets their rounding."),
          TrLater("whose coefficients do not drift: there is no tolerance study "
                  "(--coefficient-bits gives their rounding)")},
    Words{Text::NoAnalogCircuit,
          TrLater("Does not apply to the digital pair: it has no analogue circuits.")},
    Words{Text::NotForForm, TrLater("Does not apply to the “%1” network.")},
    Words{Text::NoNoiseOfOpAmps, TrLater("The noise of the op-amp chains is not computed: it "
                                         "depends on the noise of the op-amps chosen.")},
    Words{Text::NoNoiseWithoutResistors,
          TrLater("The digital pair has no resistors, and so no thermal noise.")},
    Words{Text::NoNoiseForForm, TrLater("The noise of the “%1” network is not computed.")},
    Words{Text::NetlistHelp, TrLater("Netlist of the built network for ngspice")},
    Words{Text::NetlistLacking, TrLater("no netlist")},
    Words{Text::NetlistMenu, TrLater("&SPICE netlist...")},
    Words{Text::NetlistSaveTitle, TrLater("Save the SPICE netlist")},
    Words{Text::NetlistFileType, TrLater("SPICE netlist")},
    Words{Text::BomHelp, TrLater("Bill of materials as CSV")},
    Words{Text::BomLacking, TrLater("no bill of materials")},
    Words{Text::BomMenu, TrLater("&Bill of materials (BOM, CSV)...")},
    Words{Text::BomSaveTitle, TrLater("Save the bill of materials")},
    Words{Text::HeaderHelp, TrLater("C header of the digital pair's coefficients")},
    Words{Text::HeaderLacking, TrLater("no coefficient header")},
    Words{Text::HeaderMenu, TrLater("C &header with the coefficients...")},
    Words{Text::HeaderSaveTitle, TrLater("Save the C header")},
    Words{Text::HeaderFileType, TrLater("C header")},
    Words{Text::CoefficientsHelp, TrLater("The digital pair's coefficients as CSV")},
    Words{Text::CoefficientsLacking, TrLater("no coefficients")},
    Words{Text::CoefficientsMenu, TrLater("&Coefficients (CSV)...")},
    Words{Text::CoefficientsSaveTitle, TrLater("Save the coefficients")},
    Words{Text::CsvFileType, TrLater("CSV table")},
};

// Compares the id stored in each row with the row's index, at compile time. The look-ups below use
// the id as an index without searching, so two swapped rows would give one text the words of
// another.
constexpr bool InOrder()
{
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (static_cast<std::size_t>(kWords[i].text) != i)
            return false;
    // The loop sees only the rows that exist, so rows missing at the end would pass it. The count
    // catches those: CsvFileType has the value 34, so there must be 35 rows. CsvFileType has to
    // stay the last enumerator for this to hold, or the new last one has to be named here.
    return static_cast<std::size_t>(Text::CsvFileType) + 1 == kWords.size();
}
// A row out of place or missing stops the build, so the functions below index kWords without a
// check of their own.
static_assert(InOrder(), "every text's row sits at its id's place");

} // namespace

// Returns the English words untranslated, whatever language is current.
std::string_view IdOf(Text text)
{
    // The enumerator's value is the row's index, so text must be one of the named enumerators.
    return kWords[static_cast<std::size_t>(text)].words;
}

// Looks the id up again at each call, so the words follow the language current at that moment.
std::string_view Say(Text text)
{
    return catalogue::Tr(IdOf(text));
}

// Translates first and fills in afterwards: the catalogue knows the sentence with its %1, not with
// the argument in it. The argument goes in as given, so a caller wanting it translated passes it
// translated.
std::string Say(Text text, std::string_view argument)
{
    return catalogue::Fill(Say(text), {argument});
}

std::string_view SayWithin(Text text)
{
    // Read from the row directly, since IdOf gives only the main words.
    const char* within = kWords[static_cast<std::size_t>(text)].within;
    // The test comes first because neither the look-up nor a string_view may be built from a null
    // pointer. An empty result tells the caller that this text has no wording for use inside a
    // sentence.
    return within != nullptr ? catalogue::Tr(within) : std::string_view();
}

// Asks the form first and falls back to the general sentence. It does not check whether the
// parameter applies: a key the form does use also gets the fallback, so call it only for one known
// not to apply.
std::string WhyNotText(const NetworkForm& form, std::string_view key)
{
    if (const std::optional<Text> why = form.Refuses(key))
        return std::string(Say(*why));
    // Both the sentence and the title are in the current language. In English the polyphase form
    // gives: Does not apply to the “Polyphase RC network” network.
    return Say(Text::NotForForm, TitleOf(form));
}

std::string_view TitleOf(const NetworkForm& form)
{
    return Say(form.Title());
}

} // namespace forms
