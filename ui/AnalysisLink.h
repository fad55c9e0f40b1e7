// SPDX-License-Identifier: GPL-3.0-or-later
// Finds and loads the analysis module on first use and creates its window.
#pragma once

#include "AnalysisWindowApi.h"

#include <QString>

#include <functional>

namespace analysis_link {

using Factory = std::function<IAnalysisWindow*(QWidget* parent)>;

// Installs factory in place of loading the module (tests) and returns the one
// it replaces; empty restores loading the module.
Factory SetFactory(Factory factory);

// The folders searched for the module, in order: the executable's own folder
// (the build tree) and the installed library folder relative to it.
QStringList ModuleSearchPaths();

// Creates the analysis window as a child window of parent; null when the
// module cannot be found or loaded.
IAnalysisWindow* CreateWindow(QWidget* parent);

} // namespace analysis_link
