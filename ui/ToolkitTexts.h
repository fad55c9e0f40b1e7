// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own texts in Russian, as the windows are: the buttons and
// labels of the file dialogs, the standard buttons, the context menus of the
// fields. They come from the system's Qt translations (qtbase_ru.qm).
#pragma once

class QCoreApplication;

// Installs the toolkit's Russian texts into app. Returns false, and leaves the
// texts in English, when the system has no Russian translation of Qt.
bool InstallToolkitTexts(QCoreApplication& app);
