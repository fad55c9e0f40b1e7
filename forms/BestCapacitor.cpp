// SPDX-License-Identifier: GPL-3.0-or-later
#include "BestCapacitor.h"

#include "InputLimits.h"
#include "Parameters.h"
#include "StandardSeries.h"
#include "polyphase/Taper.h"

#include <cmath>
#include <memory>

namespace forms {

// Searches a capacitor series for the one common value that gives the design's network its highest
// lowest gain. FindBestCapacitor first asks WantsBestCapacitor, which relies on TakesSourceAndLoad
// looking through the form's own parameter keys, and then runs the form once for each candidate
// value. The runs work on copies, so the caller's design and choices stay as they were.
bool TakesSourceAndLoad(const NetworkForm& form)
{
    // The form's own parameters hold the source and the load where it takes them.
    bool source = false;
    bool load = false;
    for (const Parameter& own : form.OwnParameters()) {
        source = source || own.key == "source-ohm";
        load = load || own.key == "load-ohm";
    }
    return source && load;
}

bool WantsBestCapacitor(const NetworkForm& form, const Choices& choices)
{
    const bool drives = TakesSourceAndLoad(form);
    // A load capacitance counts as a termination too, though TakesSourceAndLoad looks only for the
    // two resistances.
    const bool terminated = choices.own.IsSet("source-ohm") || choices.own.IsSet("load-ohm") ||
                            choices.own.IsSet("load-nf");
    return drives && terminated && !choices.own.IsSet("taper") &&
           choices.parts.sectionCapacitorsFarad.empty() && !choices.stock;
}

std::optional<BestCapacitor> FindBestCapacitor(const NetworkForm& form, const DesignInput& design,
                                               const Choices& choices,
                                               const std::atomic<bool>* cancel)
{
    if (!WantsBestCapacitor(form, choices))
        return std::nullopt;
    const analysis::Series series = choices.parts.capacitors.value_or(kBestCapacitorDefaultSeries);
    Choices tried = choices;
    tried.responsePoints = analysis::kMinResponsePoints; // the figures need no sweep
    const double farad = design.capacitanceNf * 1e-9;
    std::optional<BestCapacitor> best;
    // The series is asked in farads while the design counts in nanofarads, hence the factors 1e-9
    // and 1e9.
    for (const double value : analysis::SeriesValues(series, farad / analysis::kTaperSpan,
                                                     farad * analysis::kTaperSpan)) {
        if (cancel != nullptr && cancel->load())
            return std::nullopt;
        DesignInput at = design;
        at.capacitanceNf = value * 1e9;
        // The study is kept while its figures are read: they live in it.
        const std::shared_ptr<const FormStudy> study = form.Run(at, tried);
        const Figures& figures = study->Shown();
        // The comparison is strict, so of equal gains the value tried first stays. If no gain is
        // finite, the result is empty.
        if (std::isfinite(figures.gainMinDb) && (!best || figures.gainMinDb > best->gainMinDb))
            best = BestCapacitor{series, at.capacitanceNf, figures.gainMinDb,
                                 figures.noiseFigureMaxDb};
    }
    return best;
}

} // namespace forms
