// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveDialog.h"

#include "ReplaceablePoint.h"

#include <QDir>
#include <QFileDialog>

namespace analysis_window {

namespace {

// Every request for a save path goes through one shared, replaceable chooser, which starts out as
// this desktop dialog opening in the user's home directory.
QString DesktopSaveDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                          const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(suggestedName),
                                        filter);
}

framework::ReplaceablePoint<SaveFileChooser>& Chooser()
{
    // A function-local static is built on first use, so a chooser can be set or asked for from any
    // point of start-up.
    static framework::ReplaceablePoint<SaveFileChooser> point{DesktopSaveDialog};
    return point;
}

} // namespace

SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser)
{
    return Chooser().Replace(std::move(chooser));
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                       const QString& filter)
{
    return Chooser().Current()(parent, title, suggestedName, filter);
}

} // namespace analysis_window
