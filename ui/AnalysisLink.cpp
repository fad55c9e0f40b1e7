// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisLink.h"

#include "ReplaceablePoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace analysis_link {

namespace {

// Creates the analysis window through a replaceable factory, whose default takes the creating
// function from the first search folder with a loadable module. That search runs once, on the
// first default creation, and its outcome is kept, failure included: later calls then return null
// without looking again.
IAnalysisWindow* LoadAndCreate(QWidget* parent)
{
    // The library stays loaded for the rest of the process: the window's code
    // lives in it.
    static CreateAnalysisWindowFunction create = [] {
        for (const QString& folder : ModuleSearchPaths()) {
            auto* library = new QLibrary(folder + QStringLiteral("/" QUADRATURE_ANALYSIS_MODULE));
            if (library->load())
                return reinterpret_cast<CreateAnalysisWindowFunction>(
                    library->resolve(kCreateAnalysisWindowSymbol));
            delete library;
        }
        return CreateAnalysisWindowFunction{nullptr};
    }();
    return create != nullptr ? create(parent) : nullptr;
}

framework::ReplaceablePoint<Factory>& CurrentFactory()
{
    // Built on first use, so SetFactory and CreateWindow share this one point whichever is called
    // first.
    static framework::ReplaceablePoint<Factory> point{LoadAndCreate};
    return point;
}

} // namespace

Factory SetFactory(Factory factory)
{
    return CurrentFactory().Replace(std::move(factory));
}

QStringList ModuleSearchPaths()
{
    // Qt can report this folder only once the application object exists.
    const QString executableDir = QCoreApplication::applicationDirPath();
    return {executableDir,
            QDir::cleanPath(executableDir +
                            QStringLiteral("/" QUADRATURE_ANALYSIS_MODULE_RELATIVE_DIR))};
}

IAnalysisWindow* CreateWindow(QWidget* parent)
{
    return CurrentFactory().Current()(parent);
}

} // namespace analysis_link
