// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDlg.h"

#include "Catalogue.h"
#include "Resources.h"
#include "Version.h"

#include <QIcon>

// Builds the About box from its dialog template and puts the short version string into the version
// line, both when the dialog opens and on each later Retranslate.
CAboutDlg::CAboutDlg(QWidget* pParent) : CDialogBase(&resources::AboutDialogTemplate(), pParent)
{
    setWindowIcon(resources::LoadIcon(IDR_MAINFRAME));
}

bool CAboutDlg::OnInitDialog()
{
    const bool focusFirst = CDialogBase::OnInitDialog();
    Retranslate();
    return focusFirst;
}

void CAboutDlg::Retranslate()
{
    // The base runs first, so the filled version line is the last text written to IDC_VERSION.
    CDialogBase::Retranslate();
    // The template's version line holds %1 where the version goes.
    const std::string line =
        catalogue::Fill(catalogue::Tr("Zeltarin  Version %1"), {QUADRATURE_VERSION_SHORT});
    SetDlgItemText(IDC_VERSION, QString::fromStdString(line));
}
