// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitsOnlyInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace framework {

namespace {

class DigitsOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool command =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Returning true swallows the key before the field sees it. Command combinations, keys
            // without text and control characters such as Backspace go on to the field, so editing
            // still works.
            if (!command && !key->text().isEmpty() && key->text().front().isPrint() &&
                !IsDigits(key->text()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool IsDigits(const QString& text)
    {
        // Only ASCII 0 to 9 pass; digits of other scripts, which QChar::isDigit would accept, are
        // refused.
        for (QChar c : text)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    }
};

} // namespace

void MakeDigitsOnly(QLineEdit* edit)
{
    // The field is the filter's parent and so deletes it.
    edit->installEventFilter(new DigitsOnlyFilter(edit));
}

} // namespace framework
