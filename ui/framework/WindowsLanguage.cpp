// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsLanguage.h"

#include <QCoreApplication>
#include <QVariant>

namespace framework {

namespace {

constexpr char kProperty[] = "quadrature.windowsLanguage";

} // namespace

catalogue::Language WindowsLanguage()
{
    const QCoreApplication* app = QCoreApplication::instance();
    const QByteArray code = app != nullptr ? app->property(kProperty).toByteArray() : QByteArray();
    return catalogue::FindLanguage(
               std::string_view(code.constData(), static_cast<std::size_t>(code.size())))
        .value_or(catalogue::Language::Russian);
}

void SetWindowsLanguage(catalogue::Language language)
{
    catalogue::SetLanguage(language);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const std::string_view code = catalogue::Info(language).code;
        app->setProperty(kProperty, QByteArray(code.data(), static_cast<qsizetype>(code.size())));
    }
}

} // namespace framework
