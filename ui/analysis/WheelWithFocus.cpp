// SPDX-License-Identifier: GPL-3.0-or-later
#include "WheelWithFocus.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace analysis_window {
namespace {

class WheelWithFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto* control = qobject_cast<QWidget*>(watched);
        if (control == nullptr || control->hasFocus())
            return false;
        // Kept from the control and given to the scroll area around it, which
        // scrolls; without one, left unaccepted for the parents.
        for (QWidget* parent = control->parentWidget(); parent != nullptr;
             parent = parent->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                return true;
            }
        event->ignore();
        return true;
    }
};

} // namespace

void TakeWheelOnlyWithFocus(QWidget* control)
{
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelWithFocusFilter(control));
}

} // namespace analysis_window
