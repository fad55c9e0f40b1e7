// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog of the analysis window's exports, through one replaceable
// point so that tests choose a file without a modal dialog.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace analysis_window {

// Asks where to save: title for the dialog, suggestedName as the starting
// file name, filter as QFileDialog takes it ("CSV (*.csv)", several joined by
// ";;"). Returns the chosen path, empty when the user cancels.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& title,
                                              const QString& suggestedName, const QString& filter)>;

// Installs chooser for every later export and returns the one it replaces; an
// empty chooser restores the desktop's save dialog.
SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                       const QString& filter);

} // namespace analysis_window
