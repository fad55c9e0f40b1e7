// SPDX-License-Identifier: GPL-3.0-or-later
#include "Help.h"

#include "Catalogue.h"
#include "MessageBox.h"
#include "ReplaceablePoint.h"
#include "WindowsLanguage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace framework {

namespace {

// The manual's folder relative to the tree it is installed in (the prefix),
// set by the build from its install rules.
constexpr char kManualDir[] = QUADRATURE_HELP_DIR;

// Each language's page of the manual, side by side in its folder so that
// they share the style sheet and the pictures.
QString ManualIndex(catalogue::Language language)
{
    return language == catalogue::Language::Russian ? QStringLiteral("index.html")
                                                    : QStringLiteral("index.en.html");
}

// How many folders above the executable's own the manual's tree may be. One:
// an installed program sits in <prefix>/bin, and the window program in the
// build tree in build/ui, the build tree holding a copy of the manual in the
// installed layout. Two: the test programs, one folder deeper in
// build/tests/<suite>, find that same copy.
constexpr int kMaxTreeLevelsAboveExecutable = 2;

bool OpenWithDesktopViewer(const QUrl& url)
{
    // A file URL, not a command line: the path cannot change what is run.
    return QDesktopServices::openUrl(url);
}

ReplaceablePoint<HelpLauncher>& Launcher()
{
    static ReplaceablePoint<HelpLauncher> point{OpenWithDesktopViewer};
    return point;
}

QString RunningExecutable()
{
    return QCoreApplication::applicationFilePath();
}

ReplaceablePoint<ExecutableLocator>& Locator()
{
    static ReplaceablePoint<ExecutableLocator> point{RunningExecutable};
    return point;
}

} // namespace

HelpLauncher SetHelpLauncher(HelpLauncher launcher)
{
    return Launcher().Replace(std::move(launcher));
}

ExecutableLocator SetExecutableLocator(ExecutableLocator locator)
{
    return Locator().Replace(std::move(locator));
}

QString HelpFilePath()
{
    const QFileInfo executable(Locator().Current()());
    return executable.absolutePath() + QLatin1Char('/') + executable.completeBaseName() +
           QStringLiteral(".HLP");
}

QString ManualPath()
{
    return ManualPath(WindowsLanguage());
}

QString ManualPath(catalogue::Language language)
{
    const QString index = QLatin1String(kManualDir) + QLatin1Char('/') + ManualIndex(language);
    QDir tree = QFileInfo(Locator().Current()()).absoluteDir();
    for (int level = 1; level <= kMaxTreeLevelsAboveExecutable && tree.cdUp(); ++level) {
        const QString path = tree.filePath(index);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void LaunchHelp(QWidget* parent, const QString& anchor)
{
    QUrl url;
    if (const QString helpFile = HelpFilePath(); QFileInfo(helpFile).isFile()) {
        url = QUrl::fromLocalFile(helpFile);
    } else if (const QString manual = ManualPath(); !manual.isEmpty()) {
        url = QUrl::fromLocalFile(manual);
        if (!anchor.isEmpty())
            url.setFragment(anchor);
    }
    if (url.isEmpty() || !Launcher().Current()(url)) {
        // TRANSLATORS: the windows have always shown this in English.
        const std::string_view text = catalogue::Tr("Failed to launch help.");
        AfxMessageBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), parent);
    }
}

} // namespace framework
