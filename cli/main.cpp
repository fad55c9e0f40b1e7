// quadrature-calc: one design from the command line, with the window's
// calculator, field rules and result texts, as a table, CSV or JSON.
// Exit status: 0 on success, 2 on a refused value or a usage error (one line
// on standard error, nothing on standard output), 1 when standard output
// cannot be written.
#include "Program.h"
#include "Version.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Runs at every exit, also the toolkit's own after --help-all: output that
// could not be written is an error, not a success.
void CheckStandardOutput()
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "quadrature-calc: write error: %s\n",
                     error != 0 ? std::strerror(error) : "output failed");
        std::_Exit(kExitWriteError);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADRATURE_VERSION));
    std::atexit(CheckStandardOutput);

    const ProgramResult result = RunProgram(QCoreApplication::arguments());
    if (result.qtHelpAll)
        ShowQtHelpAll(QCoreApplication::arguments());
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.status;
}
