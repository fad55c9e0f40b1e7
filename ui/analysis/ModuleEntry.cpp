// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points the programs look up when they load this module: the
// calculator window's analysis window, and quadrature-calc's plot and report.
#include "AnalysisWindow.h"
#include "Catalogue.h"
#include "Exports.h"
#include "PlotApi.h"
#include "PlotRender.h"
#include "ReportApi.h"
#include "ReportFile.h"
#include "WindowsLanguage.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

extern "C" Q_DECL_EXPORT IAnalysisWindow* quadrature_create_analysis_window(QWidget* parent)
{
    // The window's exports are written through this module's own record of
    // temporary files: its handler is the one that can remove them.
    exports::RemoveTemporariesOnSignals();
    // The module holds its own copy of the catalogue: the window's texts
    // looked up there in the calculator's language.
    catalogue::SetLanguage(framework::WindowsLanguage());
    auto* window = new CAnalysisWindow(parent);
    window->RememberIn(QStringLiteral("zeltarin"), QStringLiteral("quadrature"));
    return window;
}

namespace {

// The status of a plot or report for the caller: 0, or the reason copied
// into error and notWrittenStatus when the file could not be written.
int Status(const QString& reason, bool fileNotWritten, int notWrittenStatus, char* error,
           int errorSize)
{
    if (reason.isEmpty())
        return 0;
    if (error != nullptr && errorSize > 0) {
        const QByteArray text = reason.toUtf8();
        auto length = std::min<qsizetype>(text.size(), errorSize - 1);
        // A cut text ends on a whole UTF-8 character.
        while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
            --length;
        std::memcpy(error, text.constData(), static_cast<std::size_t>(length));
        error[length] = '\0';
    }
    return fileNotWritten ? notWrittenStatus : 1;
}

} // namespace

extern "C" Q_DECL_EXPORT int quadrature_render_plot(const PlotRequest* request, char* error,
                                                    int errorSize)
{
    bool fileNotWritten = false;
    const QString reason = request != nullptr
                               ? analysis_window::RenderPlot(*request, &fileNotWritten)
                               : QStringLiteral("no plot request");
    return Status(reason, fileNotWritten, kPlotFileNotWritten, error, errorSize);
}

extern "C" Q_DECL_EXPORT int quadrature_write_report(const ReportRequest* request, char* error,
                                                     int errorSize)
{
    bool fileNotWritten = false;
    const QString reason = request != nullptr
                               ? analysis_window::WriteReport(*request, &fileNotWritten)
                               : QStringLiteral("no report request");
    return Status(reason, fileNotWritten, kReportFileNotWritten, error, errorSize);
}

extern "C" Q_DECL_EXPORT QCoreApplication* quadrature_create_gui_application(int* argc, char** argv)
{
    return analysis_window::CreateOffscreenApplication(argc, argv);
}

// The programs call these through the pointer types of the shared headers.
static_assert(
    std::is_same_v<decltype(&quadrature_create_analysis_window), CreateAnalysisWindowFunction>);
static_assert(std::is_same_v<decltype(&quadrature_render_plot), RenderPlotFunction>);
static_assert(std::is_same_v<decltype(&quadrature_write_report), WriteReportFunction>);
static_assert(
    std::is_same_v<decltype(&quadrature_create_gui_application), CreateGuiApplicationFunction>);
