// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include "ReplaceablePoint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace framework {

namespace {

void ShowModalWarning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // A message carries names and values from outside (a path, a part's id):
    // shown as written, never read as markup that could style it or load an image.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

ReplaceablePoint<MessageBoxHandler>& Handler()
{
    static ReplaceablePoint<MessageBoxHandler> point{ShowModalWarning};
    return point;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return Handler().Replace(std::move(handler));
}

QString AfxGetAppName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void AfxMessageBox(const QString& text, QWidget* parent)
{
    Handler().Current()(parent, AfxGetAppName(), text);
}

} // namespace framework
