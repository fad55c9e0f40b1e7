// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool InstallToolkitTexts(QCoreApplication& app, catalogue::Language language)
{
    // One translator at a time: the one a language chosen earlier installed
    // goes first, and the toolkit's widgets hear of the change.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // English is the toolkit's own language: nothing to load.
    if (language == catalogue::Language::English)
        return true;
    auto* translator = new QTranslator(&app);
    const std::string_view code = catalogue::Info(language).code;
    const QString name =
        QStringLiteral("qtbase_") + QLatin1String(code.data(), static_cast<qsizetype>(code.size()));
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installed = translator;
    return QCoreApplication::installTranslator(translator);
}

bool InstallToolkitTexts(QCoreApplication& app)
{
    return InstallToolkitTexts(app, catalogue::Language::Russian);
}
