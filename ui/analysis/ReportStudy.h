// SPDX-License-Identifier: GPL-3.0-or-later
// What a report documents: a design, the choices it was analysed with, the
// form's study of it, and the tolerance and yield studies the choices ask
// for. quadrature-calc's report runs them all here; the window hands over
// the ones it has finished and runs the rest here, off its interface thread.
// Standard C++ only.
#pragma once

#include "NetworkForm.h"
#include "RingMeasurement.h"
#include "YieldStudy.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace analysis_window {

struct ReportStudy
{
    const forms::NetworkForm* form = nullptr;
    forms::DesignInput design;
    // As run: the tolerance study's plan carries the seed it drew from.
    forms::Choices choices;
    std::shared_ptr<const forms::FormStudy> study;
    std::optional<analysis::ToleranceStudy> tolerance;
    std::optional<forms::YieldStudy> yield;
    // A measurement of the built ring, compared with this study: the
    // window's, or read here from measureSources at measureRateHz.
    std::optional<RingMeasurement> measurement;
    MeasureSources measureSources;
    int measureRateHz = 0;
    std::optional<int> measureTones;
};

// Whether the choices ask for a tolerance study (a form whose parts vary,
// a tolerance above 0), and for a yield study (a target and a yield goal).
bool WantsTolerance(const ReportStudy& report);
bool WantsYield(const ReportStudy& report);

// A report of design with choices, its study not yet run; form null when
// choices.form names none.
ReportStudy NewReportStudy(const forms::DesignInput& design, const forms::Choices& choices);

// Where a run stands: the tolerance study's fraction done, then the yield
// study with the counts of sections it has tried so far.
struct ReportProgress
{
    bool yield = false;
    double fraction = 0.0;
    int sectionsTried = 0;
};

// Runs what report lacks, through the calls the window makes: the form's
// study, then the tolerance and yield studies it wants, then the measurement
// of its sources (a ring's only). progress, if given,
// is called from this thread; *cancel set stops the run under way. Returns
// false when cancelled (report then holds only what finished). Throws what
// the form's Run throws, and std::runtime_error for a measurement's file
// refused ("PATH: reason").
bool CompleteReportStudy(ReportStudy& report,
                         const std::function<void(const ReportProgress&)>& progress = {},
                         const std::atomic<bool>* cancel = nullptr);

} // namespace analysis_window
