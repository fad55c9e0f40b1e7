#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace framework {

namespace {

void ShowModalWarning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBoxHandler& CurrentHandler()
{
    static MessageBoxHandler handler = ShowModalWarning;
    return handler;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = handler ? std::move(handler) : MessageBoxHandler(ShowModalWarning);
    return previous;
}

QString AfxGetAppName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void AfxMessageBox(const QString& text, QWidget* parent)
{
    CurrentHandler()(parent, AfxGetAppName(), text);
}

} // namespace framework
