// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: program name, version and credits, closed by OK, Enter or Esc.
#pragma once

#include "DialogBase.h"

class CAboutDlg : public CDialogBase
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    void Retranslate() override;

protected:
    bool OnInitDialog() override;
};
