// Answers the dialog layer's message boxes for a test: records each one
// instead of opening a modal box, and restores the standard box when done.
#pragma once

#include "MessageBox.h"

#include <QString>

#include <vector>

namespace testing_support {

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
