// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include "Catalogue.h"
#include "ReplaceablePoint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <string_view>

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

SaveAnswer AskModally(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    // The buttons say what they do in the windows' language, whether or not
    // the system has the toolkit's translation.
    const auto words = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    box.button(QMessageBox::Save)->setText(words(catalogue::TrC("save question", "Save")));
    box.button(QMessageBox::Discard)->setText(words(catalogue::TrC("save question", "Don't Save")));
    box.button(QMessageBox::Cancel)->setText(words(catalogue::TrC("save question", "Cancel")));
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

ReplaceablePoint<SaveQuestionHandler>& QuestionHandler()
{
    static ReplaceablePoint<SaveQuestionHandler> point{AskModally};
    return point;
}

} // namespace

SaveQuestionHandler SetSaveQuestionHandler(SaveQuestionHandler handler)
{
    return QuestionHandler().Replace(std::move(handler));
}

SaveAnswer AfxAskToSave(const QString& text, QWidget* parent)
{
    return QuestionHandler().Current()(parent, AfxGetAppName(), text);
}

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
