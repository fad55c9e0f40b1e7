// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog data exchange: moving values between a dialog's members and its
// fields in one routine, DoDataExchange, in either direction. Reading parses
// and validates, stops at the first refusal, reports it and puts the focus on
// the refused field; writing puts each member's canonical text into its field.
#pragma once

#include <QString>

#include <cstdint>

class CDialogBase;
class CRichEditCtrl;
class QWidget;

class CDataExchange
{
public:
    CDataExchange(CDialogBase* pDialog, bool bSaveAndValidate);

    // true: fields to members (reading); false: members to fields (writing).
    const bool m_bSaveAndValidate;
    CDialogBase* const m_pDlgWnd;

    // The field the next range check refers to: the last one exchanged.
    QWidget* PrepareEditCtrl(int nIDC);

    // Reports text, selects the last prepared field and stops the exchange.
    [[noreturn]] void Fail(const QString& text);

private:
    QWidget* m_pLastControl = nullptr;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CRichEditCtrl& control);
void DDX_Text(CDataExchange* pDX, int nIDC, std::uint32_t& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, QString& value);
void DDV_MinMaxUInt(CDataExchange* pDX, std::uint32_t value, std::uint32_t minVal,
                    std::uint32_t maxVal);
