#include "Help.h"

#include "MessageBox.h"
#include "ReplaceablePoint.h"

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

ReplaceablePoint<HelpLauncher>& Launcher()
{
    static ReplaceablePoint<HelpLauncher> point{OpenWithDesktopViewer};
    return point;
}

} // namespace

HelpLauncher SetHelpLauncher(HelpLauncher launcher)
{
    return Launcher().Replace(std::move(launcher));
}

QString HelpFilePath()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return executable.absolutePath() + QLatin1Char('/') + executable.completeBaseName()
           + QStringLiteral(".HLP");
}

void LaunchHelp(QWidget* parent)
{
    if (!Launcher().Current()(HelpFilePath()))
        AfxMessageBox(QStringLiteral("Failed to launch help."), parent);
}

} // namespace framework
