// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenDialog.h"

#include "ReplaceablePoint.h"

#include <QDir>
#include <QFileDialog>

namespace analysis_window {

namespace {

// Sends each request for a file to open through one replaceable function, which starts out as Qt's
// own file dialog opened in the user's home directory.
QString DesktopOpenDialog(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filter);
}

framework::ReplaceablePoint<OpenFileChooser>& Chooser()
{
    // Built on first use, so a chooser can be installed at any time.
    static framework::ReplaceablePoint<OpenFileChooser> point{DesktopOpenDialog};
    return point;
}

} // namespace

OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser)
{
    return Chooser().Replace(std::move(chooser));
}

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return Chooser().Current()(parent, title, filter);
}

} // namespace analysis_window
