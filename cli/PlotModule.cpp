// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlotModule.h"

#include "Catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Finds and loads the analysis module, and packs plot data into the plain request its chart code
// takes. LoadPlotModule tries the folders from PlotModuleFolders in order and returns the resolved
// functions or a message. MakePlotRequest copies no curves or texts: the request borrows them, so
// their owners must stay alive and unchanged while it is used.
PlotCurve Curve(const PlotCurveData& data)
{
    // The count comes from db, so an absent curve has length 0, and hz must hold at least as many
    // values.
    return {data.hz.data(), data.db.data(), static_cast<int>(data.db.size())};
}

} // namespace

QStringList PlotModuleFolders(const QString& executableDir)
{
    return {QDir::cleanPath(executableDir + QStringLiteral("/" QUADRATURE_BUILD_TREE_MODULE_DIR)),
            QDir::cleanPath(executableDir + QStringLiteral("/" QUADRATURE_INSTALLED_MODULE_DIR))};
}

std::variant<PlotModule, std::string> LoadPlotModule(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString file = folder + QStringLiteral("/" QUADRATURE_ANALYSIS_MODULE);
        // Only a missing file moves the search on. One that exists but fails to load ends it with
        // an error.
        if (!QFileInfo::exists(file))
            continue;
        // The module stays loaded for the rest of the process (a QLibrary
        // object going away does not unload it): the application object and
        // the chart live in its code.
        QLibrary library(file);
        if (!library.load())
            return "cannot load the analysis module: " + library.errorString().toStdString();
        const PlotModule module{
            reinterpret_cast<CreateGuiApplicationFunction>(
                library.resolve(kCreateGuiApplicationSymbol)),
            reinterpret_cast<RenderPlotFunction>(library.resolve(kRenderPlotSymbol)),
            reinterpret_cast<WriteReportFunction>(library.resolve(kWriteReportSymbol))};
        // Only this function is required here; a caller must check the other two for null before
        // using them.
        if (module.createApplication == nullptr)
            return "the analysis module " + file.toStdString() + " cannot draw";
        return module;
    }
    return "the analysis module " QUADRATURE_ANALYSIS_MODULE " was not found in " +
           folders.join(QStringLiteral(" or ")).toStdString();
}

PlotRequest MakePlotRequest(const PlotData& plot, const std::string& drawPath)
{
    PlotRequest request;
    request.path = drawPath.c_str();
    request.lowHz = plot.lowHz;
    request.highHz = plot.highHz;
    request.design = Curve(plot.design);
    request.built = Curve(plot.built);
    request.p50 = Curve(plot.p50);
    request.p10 = Curve(plot.p10);
    // The flag tells a target of 0 dB from no target, as targetDb is 0.0 in both cases.
    request.hasTarget = plot.targetDb.has_value();
    request.targetDb = plot.targetDb.value_or(0.0);
    request.subtitle = plot.subtitle.c_str();
    request.language = catalogue::Info(catalogue::CurrentLanguage()).code.data();
    return request;
}
