// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc: one design from the command line, with the window's
// calculator, field rules and result texts, as a table, CSV or JSON; with the
// analysis options, the built network's analysis and its exports.
// Exit status: 0 on success, 2 on a refused value or a usage error (one line
// on standard error, nothing on standard output), 1 when standard output or
// a file cannot be written or the plot or report cannot be made (one line on
// standard error; every file written is whole). A signal that stops it (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE) leaves no temporary file behind.
#include "ArgumentBytes.h"
#include "Catalogue.h"
#include "Exports.h"
#include "PlotModule.h"
#include "Program.h"
#include "ShownText.h"
#include "Version.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <sys/stat.h>

namespace {

// Standard output's buffer: the help, a design and an ordinary analysis fit,
// and it is larger than any help text, so that what the toolkit prints for
// --help-all is written, and fails, at the flush at exit, where its reason is
// still known.
constexpr std::size_t kOutputBuffer = std::size_t{1} << 20;
// Room for the reason a plot or report failed.
constexpr int kModuleErrorSize = 1024;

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

// The reason the module gave for a plot or report it could not make.
struct ModuleFailure
{
    std::string reason;
};

// Loads the analysis module and puts its GUI application in the place of
// app: the charts need one. Returns the module, or the message of a failure
// for option.
std::variant<PlotModule, std::string> StartModule(const std::string& option,
                                                  std::unique_ptr<QCoreApplication>& app, int& argc,
                                                  char** argv)
{
    const auto loaded = LoadPlotModule(PlotModuleFolders(QCoreApplication::applicationDirPath()));
    if (const auto* reason = std::get_if<std::string>(&loaded))
        return option + ": " + *reason;
    const PlotModule& module = std::get<PlotModule>(loaded);
    app.reset();
    app.reset(module.createApplication(&argc, argv));
    if (!app)
        return option + ": the analysis module could not start its application";
    return module;
}

// Has the module make a file into a temporary file that then replaces path
// as a whole (or is copied into a device or FIFO): make gets the temporary
// path and room for the module's reason, and returns the module's status.
// Returns the message of a failure, or nothing.
std::optional<std::string> MakeThroughModule(
    const std::string& option, const std::string& path, int fileNotWritten,
    const std::function<int(const std::string& temporary, char* error, int size)>& make)
{
    try {
        exports::ReplaceFile(path, [&](const std::string& temporary) {
            std::array<char, kModuleErrorSize> error{};
            const int status = make(temporary, error.data(), static_cast<int>(error.size()));
            error.back() = '\0';
            // The module saw only the temporary file: the user named path.
            if (status == fileNotWritten)
                throw exports::FileError(path, error.data());
            if (status != 0)
                throw ModuleFailure{error.data()};
        });
    } catch (const ModuleFailure& failure) {
        return option + ": " + failure.reason;
    } catch (const std::runtime_error& error) {
        return std::string("write error: ") + error.what();
    }
    return std::nullopt;
}

std::optional<std::string> DrawPlot(const PlotData& plot, const PlotModule& module)
{
    if (module.render == nullptr)
        return std::string("--plot: the analysis module cannot draw plots");
    return MakeThroughModule("--plot", plot.path, kPlotFileNotWritten,
                             [&](const std::string& temporary, char* error, int size) {
                                 const PlotRequest request = MakePlotRequest(plot, temporary);
                                 return module.render(&request, error, size);
                             });
}

std::optional<std::string> WriteReport(const ReportData& report, const PlotModule& module)
{
    if (module.writeReport == nullptr)
        return std::string("--report: the analysis module cannot write reports");
    return MakeThroughModule("--report", report.path, kReportFileNotWritten,
                             [&](const std::string& temporary, char* error, int size) {
                                 ReportRequest request;
                                 request.path = temporary.c_str();
                                 request.design = &report.design;
                                 request.choices = &report.choices;
                                 request.separator = report.separator.c_str();
                                 request.language =
                                     catalogue::Info(catalogue::CurrentLanguage()).code.data();
                                 if (const auto& measured = report.measurement) {
                                     request.measured = measured->measured.c_str();
                                     if (measured->measuredQ)
                                         request.measuredQ = measured->measuredQ->c_str();
                                     if (measured->calibration)
                                         request.calibration = measured->calibration->c_str();
                                     request.stimulusRateHz = measured->stimulusRateHz;
                                     request.stimulusTones = measured->stimulusTones;
                                 }
                                 return module.writeReport(&request, error, size);
                             });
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

// The first target of the run that is the file standard output writes to
// (through /dev/stdout, /proc/self/fd/1, a link or its own name) while
// standard output is a file and carries text of its own: one would overwrite
// the other. A pipe or a terminal takes both, one after the other.
std::optional<std::string> SharesStandardOutput(const ProgramResult& result)
{
    struct stat out
    {};
    if (result.out.empty() || fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode))
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> targets; // option, path
    for (const OutputFile& file : result.files)
        targets.emplace_back(file.option, file.path);
    if (result.plot)
        targets.emplace_back("--plot", result.plot->path);
    if (result.report)
        targets.emplace_back("--report", result.report->path);
    for (const auto& [option, path] : targets) {
        struct stat target
        {};
        if (stat(path.c_str(), &target) == 0 && target.st_dev == out.st_dev &&
            target.st_ino == out.st_ino)
            return option + ": " + path +
                   " is the file standard output goes to, which carries the run's output; "
                   "name another file, or - for standard output";
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    exports::RemoveTemporariesOnSignals();
    // Standard output is held until the exit's flush (up to kOutputBuffer),
    // where a failed write still tells its reason: a write that fails when a
    // smaller buffer fills leaves the exit's check only the error flag. The
    // buffer is set once, here, before anything is written: setting it again
    // after the stream was used is undefined.
    static std::array<char, kOutputBuffer> outputBuffer;
    std::setvbuf(stdout, outputBuffer.data(), _IOFBF, outputBuffer.size());
    // The arguments as given: a file name that is not UTF-8 keeps its bytes.
    const QStringList arguments = ArgumentTexts(argc, argv);
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADRATURE_VERSION));
    std::atexit(CheckStandardOutput);

    ProgramResult result = RunProgram(arguments);
    if (result.qtHelpAll)
        ShowQtHelpAll(arguments);
    if (const auto shared = SharesStandardOutput(result)) {
        result.status = kExitUsageError;
        result.files.clear();
        result.plot.reset();
        result.report.reset();
        result.out.clear();
        result.err = "quadrature-calc: " + field_rules::ShownEscaped(*shared) + "\n";
    }
    // The plot first, then the report, then the files, then standard output;
    // the first failure ends the run with nothing more written.
    std::optional<std::string> failure;
    if (result.plot || result.report) {
        auto started = StartModule(result.plot ? "--plot" : "--report", app, argc, argv);
        if (auto* reason = std::get_if<std::string>(&started))
            failure = std::move(*reason);
        const auto* module = std::get_if<PlotModule>(&started);
        if (!failure && result.plot)
            failure = DrawPlot(*result.plot, *module);
        if (!failure && result.report)
            failure = WriteReport(*result.report, *module);
    }
    if (!failure)
        failure = WriteFiles(result.files);
    if (failure) {
        result.status = kExitWriteError;
        result.out.clear();
        result.err = "quadrature-calc: " + field_rules::ShownEscaped(*failure) + "\n";
    }
    errno = 0;
    if (std::fwrite(result.out.data(), 1, result.out.size(), stdout) != result.out.size())
        g_firstOutputError = errno;
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.status;
}
