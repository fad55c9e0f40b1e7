// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis module's chart code as --plot and --report use it: found
// beside the program in the build tree or where it is installed, loaded only
// for a plot or a report.
#pragma once

#include "PlotApi.h"
#include "PlotData.h"
#include "ReportApi.h"

#include <QString>
#include <QStringList>

#include <string>
#include <variant>

struct PlotModule
{
    CreateGuiApplicationFunction createApplication = nullptr;
    RenderPlotFunction render = nullptr;
    WriteReportFunction writeReport = nullptr;
};

// The folders searched, in order: the build tree's ui/ next to the program's
// folder, then the installed module folder relative to it.
QStringList PlotModuleFolders(const QString& executableDir);

// The module from the first folder that holds it, or why none can draw: not
// found, not loadable, or without the application it draws in. Of its
// drawing functions, those it lacks are null.
std::variant<PlotModule, std::string> LoadPlotModule(const QStringList& folders);

// The request for plot; its pointers point into plot, whose path is drawn to
// drawPath (which must outlive the request too).
PlotRequest MakePlotRequest(const PlotData& plot, const std::string& drawPath);
