// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsLanguage.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QVariant>

#include <utility>

namespace framework {

namespace {

constexpr char kProperty[] = "quadrature.windowsLanguage";

// Hears the application object's property of the language set.
class CLanguageWatch : public QObject
{
public:
    // The receiver is the watch's parent, so the watch is deleted with it and changed is not
    // called afterwards.
    CLanguageWatch(QObject* receiver, std::function<void()> changed)
        : QObject(receiver), m_changed(std::move(changed))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kProperty)
            m_changed();
        // The event is passed on, so that every other watch on the application object hears it
        // too.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

catalogue::Language WindowsLanguage()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // The language is read back from the application's property; without an application the code
    // is empty. A code FindLanguage does not know gives Russian.
    const QByteArray code = app != nullptr ? app->property(kProperty).toByteArray() : QByteArray();
    return catalogue::FindLanguage(
               std::string_view(code.constData(), static_cast<std::size_t>(code.size())))
        .value_or(catalogue::Language::Russian);
}

void SetWindowsLanguage(catalogue::Language language)
{
    // The catalogue must switch first: setProperty delivers its event before it returns, so the
    // watches run inside that call and would otherwise fetch texts in the old language.
    catalogue::SetLanguage(language);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const std::string_view code = catalogue::Info(language).code;
        app->setProperty(kProperty, QByteArray(code.data(), static_cast<qsizetype>(code.size())));
    }
}

void OnWindowsLanguageSet(QObject* receiver, std::function<void()> changed)
{
    // Without an application object nothing is installed and changed is dropped, so this has to be
    // called after the application is created.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new CLanguageWatch(receiver, std::move(changed)));
}

} // namespace framework
