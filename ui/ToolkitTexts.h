// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own texts in the language of the windows: the buttons and
// labels of the file dialogs, the standard buttons, the context menus of the
// fields. Russian comes from the system's Qt translations (qtbase_ru.qm);
// English is the toolkit's own.
#pragma once

#include "Catalogue.h"

class QCoreApplication;

// Installs the toolkit's texts in language into app, in place of those an
// earlier call installed. Returns false, and leaves the texts in English,
// when the system has no translation of Qt into language.
bool InstallToolkitTexts(QCoreApplication& app, catalogue::Language language);

// The toolkit's Russian texts, as InstallToolkitTexts(app, Russian).
bool InstallToolkitTexts(QCoreApplication& app);
