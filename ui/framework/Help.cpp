#include "Help.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace framework {

namespace {

bool OpenWithDesktopViewer(const QString& path)
{
    // A file URL, not a command line: the path cannot change what is run.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

HelpLauncher& CurrentLauncher()
{
    static HelpLauncher launcher = OpenWithDesktopViewer;
    return launcher;
}

} // namespace

HelpLauncher SetHelpLauncher(HelpLauncher launcher)
{
    HelpLauncher previous = std::move(CurrentLauncher());
    CurrentLauncher() = launcher ? std::move(launcher) : HelpLauncher(OpenWithDesktopViewer);
    return previous;
}

QString HelpFilePath()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return executable.absolutePath() + QLatin1Char('/') + executable.completeBaseName()
           + QStringLiteral(".HLP");
}

void LaunchHelp(QWidget* parent)
{
    if (!CurrentLauncher()(HelpFilePath()))
        AfxMessageBox(QStringLiteral("Failed to launch help."), parent);
}

} // namespace framework
