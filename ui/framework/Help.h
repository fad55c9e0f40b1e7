// F1 help: the help file named after the executable, opened with the
// desktop's viewer, through one replaceable point for tests.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace framework {

// Opens path with the desktop's viewer; false when no viewer could be started.
using HelpLauncher = std::function<bool(const QString& path)>;

// Installs launcher and returns the one it replaces; empty restores the default.
HelpLauncher SetHelpLauncher(HelpLauncher launcher);

// The executable's full path with ".HLP" in place of any extension.
QString HelpFilePath();

// Opens the help file; "Failed to launch help." when it cannot.
void LaunchHelp(QWidget* parent);

} // namespace framework
