// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog of the analysis window (projects, the stock of parts to
// place), through one replaceable point so that tests choose a file without a modal dialog.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace analysis_window {

// Asks for a file to read: title for the dialog, filter as QFileDialog takes it
// ("CSV (*.csv)", several joined by ";;"). Returns the chosen path, empty when
// the user cancels.
using OpenFileChooser =
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

// Installs chooser for every later question and returns the one it replaces;
// an empty chooser restores the desktop's open dialog.
OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser);

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter);

} // namespace analysis_window
