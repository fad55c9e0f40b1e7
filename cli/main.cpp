// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc: one design from the command line, with the window's
// calculator, field rules and result texts, as a table, CSV or JSON; with the
// analysis options, the built network's analysis and its exports.
// Exit status: 0 on success, 2 on a refused value or a usage error (one line
// on standard error, nothing on standard output), 1 when standard output or
// a file cannot be written or the plot cannot be drawn (one line on standard
// error; every file written is whole). A signal that stops it (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE) leaves no temporary file behind.
#include "Exports.h"
#include "PlotModule.h"
#include "Program.h"
#include "Version.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// Standard output's buffer: the help, a design and an ordinary analysis fit.
constexpr std::size_t kOutputBuffer = std::size_t{1} << 20;
// Room for the reason a plot failed.
constexpr int kPlotErrorSize = 1024;

// Standard output's buffer: larger than any help text, so that what the
// toolkit prints for --help-all is written, and fails, at the flush below,
// where its reason is still known.
constexpr std::size_t kOutputBufferSize = std::size_t{1} << 20;

// Why the first write to standard output that failed did, if one did before
// the flush at exit (a result larger than the buffer is written at once).
int g_firstOutputError = 0;

// Runs at every exit, also the toolkit's own after --help-all: output that
// could not be written is an error, not a success.
// The toolkit flushes its help itself before it exits: the reason of that
// write is still in errno when this runs, nothing having failed since.
void CheckStandardOutput()
{
    // A write the toolkit flushed itself failed before this runs: its
    // reason is what errno still holds.
    const int before = errno;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno != 0                ? errno
                          : g_firstOutputError != 0 ? g_firstOutputError
                                                    : before;
        std::fprintf(stderr, "quadrature-calc: write error: %s\n",
                     error != 0 ? std::strerror(error) : "output failed");
        std::_Exit(kExitWriteError);
    }
}

// The reason the module gave for a plot it could not draw.
struct PlotFailure
{
    std::string reason;
};

// Draws the plot through the analysis module into a temporary file that then
// replaces the plot's file as a whole (or is copied into a device or FIFO).
// The chart needs a GUI application object: the module's takes the place of
// app. Returns the message of a failure, or nothing.
std::optional<std::string> DrawPlot(const PlotData& plot, std::unique_ptr<QCoreApplication>& app,
                                    int& argc, char** argv)
{
    const auto loaded = LoadPlotModule(PlotModuleFolders(QCoreApplication::applicationDirPath()));
    if (const auto* reason = std::get_if<std::string>(&loaded))
        return "--plot: " + *reason;
    const PlotModule& module = std::get<PlotModule>(loaded);
    app.reset();
    app.reset(module.createApplication(&argc, argv));
    if (!app)
        return std::string("--plot: the analysis module could not start its application");
    try {
        exports::ReplaceFile(plot.path, [&](const std::string& temporary) {
            const PlotRequest request = MakePlotRequest(plot, temporary);
            std::array<char, kPlotErrorSize> error{};
            const int status =
                module.render(&request, error.data(), static_cast<int>(error.size()));
            error.back() = '\0';
            // The module saw only the temporary file: the user named plot.path.
            if (status == kPlotFileNotWritten)
                throw exports::FileError(plot.path, error.data());
            if (status != 0)
                throw PlotFailure{error.data()};
        });
    } catch (const PlotFailure& failure) {
        return "--plot: " + failure.reason;
    } catch (const std::runtime_error& error) {
        return std::string("write error: ") + error.what();
    }
    return std::nullopt;
}

std::optional<std::string> WriteFiles(const std::vector<OutputFile>& files)
{
    try {
        for (const OutputFile& file : files)
            exports::WriteFileAtomically(file.path, file.content);
    } catch (const std::runtime_error& error) {
        return std::string("write error: ") + error.what();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    exports::RemoveTemporariesOnSignals();
    // Standard output is held until the exit's flush (up to kOutputBuffer),
    // where a failed write still tells its reason: a write that fails when a
    // smaller buffer fills leaves the exit's check only the error flag.
    static std::array<char, kOutputBuffer> outputBuffer;
    std::setvbuf(stdout, outputBuffer.data(), _IOFBF, outputBuffer.size());
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADRATURE_VERSION));
    std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferSize);
    std::atexit(CheckStandardOutput);

    ProgramResult result = RunProgram(QCoreApplication::arguments());
    if (result.qtHelpAll)
        ShowQtHelpAll(QCoreApplication::arguments());
    // The plot first, then the files, then standard output; the first
    // failure ends the run with nothing more written.
    std::optional<std::string> failure;
    if (result.plot)
        failure = DrawPlot(*result.plot, app, argc, argv);
    if (!failure)
        failure = WriteFiles(result.files);
    if (failure) {
        result.status = kExitWriteError;
        result.out.clear();
        result.err = "quadrature-calc: " + *failure + "\n";
    }
    errno = 0;
    if (std::fwrite(result.out.data(), 1, result.out.size(), stdout) != result.out.size())
        g_firstOutputError = errno;
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.status;
}
