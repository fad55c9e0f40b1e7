// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuadratureApp.h"

#include "QuadratureDlg.h"
#include "WindowLanguage.h"

// Applies the start language once the QApplication base is constructed; InitInstance then runs the
// calculator dialog until it ends.
CQuadratureApp::CQuadratureApp(int& argc, char** argv,
                               std::optional<catalogue::Language> languageOption)
    : QApplication(argc, argv)
{
    window_language::Apply(window_language::StartLanguage(languageOption));
}

bool CQuadratureApp::InitInstance()
{
    CQuadratureDlg dlg;
    dlg.DoModal();
    return false;
}
