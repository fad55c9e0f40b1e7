// Helpers for QtTest suites of dialogs: show a dialog as the active window,
// and answer message boxes without a modal loop.
#pragma once

#include "DialogBase.h"
#include "MessageBox.h"

#include <QString>
#include <QTest>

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

// Records each message box instead of opening it, and restores the standard
// box when done.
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
        framework::SetMessageBoxHandler([this](QWidget*, const QString& title, const QString& text) {
            messages.push_back({title, text});
        });
    }
    ~MessageRecorder() { framework::SetMessageBoxHandler({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Shown> messages;
};

} // namespace testing_support
