// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallToolkitTexts(QCoreApplication& app)
{
    // The windows speak Russian whatever the system's language, and so do the
    // toolkit's dialogs inside them.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
