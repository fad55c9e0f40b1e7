// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for QtTest suites of dialogs: show a dialog as the active window,
// answer message boxes without a modal loop, and one main for every suite.
#pragma once

#include "DialogBase.h"
#include "MessageBox.h"

#include <QApplication>
#include <QString>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

namespace testing_support {

// Creates dialog, shows it and waits until it is the active window.
inline bool ShowActive(CDialogBase* dialog)
{
    dialog->Create();
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog);
}

// Records each message box and each question whether to save instead of
// opening it, answers the question with answer, and restores the standard
// boxes when done.
class MessageRecorder
{
public:
    struct Shown
    {
        QString title;
        QString text;
    };

    MessageRecorder()
    {
        framework::SetMessageBoxHandler(
            [this](QWidget*, const QString& title, const QString& text) {
                messages.push_back({title, text});
            });
        framework::SetSaveQuestionHandler(
            [this](QWidget*, const QString& title, const QString& text) {
                questions.push_back({title, text});
                return answer;
            });
    }
    ~MessageRecorder()
    {
        framework::SetMessageBoxHandler({});
        framework::SetSaveQuestionHandler({});
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Shown> messages;
    std::vector<Shown> questions;
    framework::SaveAnswer answer = framework::SaveAnswer::Discard;
};

// Runs a suite as its own program: offscreen and in the Russian locale the
// suites are written for, unless the environment already says otherwise, so
// a suite started by hand behaves as it does under ctest.
template <typename Suite> int RunDialogSuite(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "ru_RU.UTF-8", 0);
    QApplication app(argc, argv);
    Suite suite;
    return QTest::qExec(&suite, argc, argv);
}

} // namespace testing_support

#define DIALOG_SUITE_MAIN(Suite)                                                                   \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        return testing_support::RunDialogSuite<Suite>(argc, argv);                                 \
    }
