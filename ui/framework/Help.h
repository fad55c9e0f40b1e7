// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help: a help file named after the executable when there is one, else the
// program's HTML manual, opened with the desktop's viewer through one
// replaceable point for tests.
#pragma once

#include "Catalogue.h"

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace framework {

// Opens url (a local file, perhaps with a fragment) with the desktop's viewer;
// false when no viewer could be started.
using HelpLauncher = std::function<bool(const QUrl& url)>;

// Installs launcher and returns the one it replaces; empty restores the default.
HelpLauncher SetHelpLauncher(HelpLauncher launcher);

// The executable's full path, from which both help files are found.
using ExecutableLocator = std::function<QString()>;

// Installs locator and returns the one it replaces; empty restores the default,
// the running program's path.
ExecutableLocator SetExecutableLocator(ExecutableLocator locator);

// The executable's full path with ".HLP" in place of any extension.
QString HelpFilePath();

// The manual's page in language (index.html in Russian, index.en.html in
// English), looked up relative to the executable as installed (<prefix>/bin
// beside <prefix>/share) and in the build tree; empty when there is none.
QString ManualPath(catalogue::Language language);
// The page in the windows' language (WindowsLanguage.h).
QString ManualPath();

// Opens the help file named after the executable if it exists, else the
// manual's page in the current language at anchor (a section id; empty for the top); "Failed to
// launch help." when there is neither or no viewer starts.
void LaunchHelp(QWidget* parent, const QString& anchor = {});

} // namespace framework
