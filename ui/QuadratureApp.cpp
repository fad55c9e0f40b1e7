// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuadratureApp.h"

#include "QuadratureDlg.h"
#include "ToolkitTexts.h"

CQuadratureApp::CQuadratureApp(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallToolkitTexts(*this);
}

bool CQuadratureApp::InitInstance()
{
    CQuadratureDlg dlg;
    dlg.DoModal();
    return false;
}
