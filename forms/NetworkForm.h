// SPDX-License-Identifier: GPL-3.0-or-later
// One form of the 90-degree network (the polyphase ring, the all-pass pair,
// ...) as every front end reaches it: quadrature-calc, the analysis window,
// the exports and the plot module. A form is a room of its own (its
// numerics under analysis/, its files under export/, its face here) and one
// line in Registry.cpp; nothing else names it.
#pragma once

#include "Choices.h"
#include "FormFiles.h"
#include "FormWords.h"
#include "JsonObject.h"
#include "MatchedRejection.h"
#include "Parameters.h"
#include "PartsRows.h"
#include "Sweep.h"
#include "TolerancePlan.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// The figures every form has, of one analysis.
struct Figures
{
    double lowHz = 0.0;
    double highHz = 0.0;
    double designDb = 0.0;                         // the ideal design's minimum rejection
    analysis::RejectionMinimum built;              // the built network's exact minimum
    std::vector<analysis::ResponsePoint> design;   // the ideal design's response
    std::vector<analysis::ResponsePoint> response; // the built network's response
    std::optional<int> minSections;                // fewest sections for the target
    // The band the elliptic law of the section count is taken over where it
    // is not [lowHz, highHz] (the digital pair's prewarped band); 0: the band.
    double lawLow = 0.0;
    double lawHigh = 0.0;
    double LawLow() const { return lawLow > 0.0 ? lawLow : lowHz; }
    double LawHigh() const { return lawHigh > 0.0 ? lawHigh : highHz; }
    double gainMinDb = 0.0; // the built network's gain over the band:
    double gainMaxDb = 0.0; //   its lowest and highest
    // The built network's worst noise figure over the band; NaN where the
    // form does not compute it or there is no source resistance.
    double noiseFigureMaxDb = std::numeric_limits<double>::quiet_NaN();
    // Why the response carries no noise, where the form never computes it;
    // nullopt where it does (or gives no reason: Text::NoNoiseForForm).
    std::optional<Text> noNoise;
    // Sections with a resistor below 1 kOhm (it loads an op-amp's output) or
    // above 1 MOhm (its noise and the op-amp's bias current), where it matters.
    std::vector<int> lowResistorSections;
    std::vector<int> highResistorSections;
    std::string gainOutput = "I"; // the output whose gain is given
    // The command-line table's words for the built network's rejection and
    // its gain, where the form's differ from "Rejection of the parts (dB)"
    // and "Gain of <gainOutput> in the band (dB)".
    std::string builtLabel;
    std::string gainLabel;
};

// The sets of four parts a matching plan sorts in a study's network: per
// section, how many parts make each of its four resistors (two for a pair),
// and for each capacitor value the number of sections that share it. Empty
// where the form has no sets of four.
struct SortingSets
{
    std::vector<int> resistorPartsPerSection;
    std::vector<int> sectionsPerCapacitorValue;
};

// A label and its text, as the window's summary lists its rows.
using LabelledText = std::vector<std::pair<std::string, std::string>>;

// A figure of a line the form hands out, worded by the front end: a value as
// given (its shortest text), a computed one cut down to its decimals, a count,
// or a name shown as it is (an option's value, a list of sections).
struct LineFigure
{
    enum class Kind { Given, Cut, Count, Name };
    Kind kind = Kind::Name;
    double number = 0.0;
    int decimals = 0;
    std::string name;
};

// A piece of a line: a catalogue id (English) whose %1 .. %9 take the
// figures; an empty id stands for its figures alone.
struct LinePiece
{
    std::string_view id;
    std::vector<LineFigure> figures = {};
};

// A line of what a study resolved: its label (an id) and its pieces, worded
// one after another.
struct StudyLine
{
    std::string_view label;
    std::vector<LinePiece> pieces;
};
using StudyLines = std::vector<StudyLine>;

inline LineFigure GivenFigure(double value)
{
    return {LineFigure::Kind::Given, value, 0, {}};
}

inline LineFigure CountFigure(long long count)
{
    return {LineFigure::Kind::Count, static_cast<double>(count), 0, {}};
}

inline LineFigure NameFigure(std::string_view name)
{
    return {LineFigure::Kind::Name, 0.0, 0, std::string(name)};
}

// One analysis of a design in a form: immutable once made, so that a
// tolerance run on another thread can share it. Its figures, rows, sets and
// placement are data the form's study fills in when it is made.
class FormStudy
{
public:
    virtual ~FormStudy() = default;

    const Figures& Shown() const { return m_figures; }
    const PartsTable& Parts() const { return m_parts; }
    // Empty where the form has no sets of four.
    const SortingSets& Sets() const { return m_sets; }
    // Where the parts of a stock went; nullptr when no stock was placed.
    const PlacementRows* Placement() const { return m_placement ? &*m_placement : nullptr; }

    // The quick estimate of the tolerance study, shown while it runs; none
    // where it does not hold.
    virtual std::optional<double>
    ToleranceEstimateDb(const analysis::TolerancePlan& plan) const = 0;
    // The tolerance study (Monte Carlo) of the built network. Safe to call on
    // another thread; progress and cancel as RunMonteCarlo takes them.
    virtual analysis::ToleranceStudy
    RunTolerance(const analysis::TolerancePlan& plan, std::optional<double> targetDb,
                 const std::function<void(double fraction)>& progress = {},
                 const std::atomic<bool>* cancel = nullptr) const = 0;

    // The analysis JSON's keys of this form: the choices before "parts", and
    // any after "min_sections" (before "topology").
    virtual void WriteChoiceKeys(exports::JsonObject& object) const = 0;
    virtual void WriteExtraKeys(exports::JsonObject& object) const = 0;
    // The choices as the study resolved them ("Parts", "Circuit").
    virtual StudyLines ChoiceLines() const = 0;
    // The design's lines, for a form whose design is not the calculator's (its
    // suppression and each section's F and R); empty: the calculator's.
    virtual StudyLines DesignLines() const { return {}; }
    // The results of this form after the figures every form has.
    virtual StudyLines ResultLines() const { return {}; }
    // The summary's rows of this form beyond the figures every form has, in
    // the catalogue's current language, numbers with the separator given.
    virtual LabelledText SummaryRows(std::string_view) const { return {}; }

protected:
    Figures m_figures;
    PartsTable m_parts;
    SortingSets m_sets;
    std::optional<PlacementRows> m_placement;
};

// What a form is: its name, title and help, whether its parts vary, and the
// files it writes.
struct FormFacts
{
    // The name in options, JSON and project files: "polyphase".
    std::string_view name;
    // What --help says of it, and the window's "Схема" item (FormWords.h).
    Text title;
    // The manual's section that F1 opens in the window while the form is shown.
    std::string_view helpSection;
    // Whether the form's parts vary (a tolerance study means something): the
    // window runs and shows one only then.
    bool hasTolerances = true;
    // The files its studies give (FormFiles.h): the front ends offer these
    // and refuse the other forms' up front.
    std::span<const FileExport> files;
};

class NetworkForm
{
public:
    virtual ~NetworkForm() = default;

    // What the form is; the five below read it.
    virtual const FormFacts& Facts() const = 0;
    std::string_view Name() const { return Facts().name; }
    Text Title() const { return Facts().title; }
    std::string_view HelpSection() const { return Facts().helpSection; }
    bool HasTolerances() const { return Facts().hasTolerances; }
    std::span<const FileExport> Files() const { return Facts().files; }

    // The parameters that belong to this form alone.
    virtual std::span<const Parameter> OwnParameters() const = 0;
    // Why the parameter of this key means nothing here: a shared parameter
    // the form refuses, or another form's own where the form has a reason of
    // its own to give; nullopt when the form uses it, or has no reason to give
    // for another form's (Text::NotForForm).
    virtual std::optional<Text> Refuses(std::string_view key) const = 0;

    // Why the design cannot be analysed in this form with the choices (a
    // sentence naming the option at fault, "--high: ..."); nullopt when it can.
    virtual std::optional<std::string> RefusesDesign(const DesignInput&, const Choices&) const
    {
        return std::nullopt;
    }

    // The analysis of the design with the choices, given up when cancel is set
    // where it can be long (the polyphase ring's placement of a stock throws
    // analysis::PlacementCancelled), telling progress how far that long part
    // has come; a form whose analysis is always quick runs it whole. Throws
    // what the numerics throw.
    virtual std::shared_ptr<const FormStudy>
    RunCancellable(const DesignInput& design, const Choices& choices,
                   const std::atomic<bool>& cancel,
                   const std::function<void(double fraction)>& progress = {}) const = 0;
    // The same, never given up.
    std::shared_ptr<const FormStudy> Run(const DesignInput& design, const Choices& choices) const
    {
        const std::atomic<bool> never{false};
        return RunCancellable(design, choices, never);
    }
};

// A parameter of any form (shared or own) applies to a form when the form
// owns it, or it is shared and the form does not refuse it.
bool Applies(const NetworkForm& form, const Parameter& parameter);

} // namespace forms
