// SPDX-License-Identifier: GPL-3.0-or-later
// What the page shows of an analysis beside its JSON, worded as the analysis
// window words it: the summary's rows, the parts, the matching plans and a
// stock's placement as tables of texts, the study's resolved choices as the
// command line's table gives them, and the data of the window's charts (the
// designed curve, the Monte-Carlo band, the sections chart, the noise), all
// from the rooms the window and the command line use, in the catalogue's
// current language.
#pragma once

#include <emscripten/val.h>

#include <string>

struct AnalysisRun;

namespace web {

emscripten::val PageViewOf(const AnalysisRun& run, const std::string& separator);

} // namespace web
