// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDlg.h"

#include "Resources.h"

#include <QIcon>

CAboutDlg::CAboutDlg(QWidget* pParent) : CDialogBase(&resources::AboutDialogTemplate(), pParent)
{
    setWindowIcon(resources::LoadIcon(IDR_MAINFRAME));
}
