// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window: the band, the section count and the capacitor in,
// the suppression and the per-section frequencies and resistances out.
#pragma once

#include "AnalysisWindowApi.h"
#include "Catalogue.h"
#include "DialogBase.h"
#include "QuadratureNetwork.h"
#include "RichEditCtrl.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CQuadratureDlg : public CDialogBase, public IDesignHost
{
    Q_OBJECT

public:
    explicit CQuadratureDlg(QWidget* pParent = nullptr);

    // Exchanged with the fields (see DoDataExchange).
    CRichEditCtrl m_ctlResList;
    CRichEditCtrl m_ctlFreqList;
    std::uint32_t m_nSections;
    double m_dLowFreq;
    double m_dHighFreq;
    double m_dCapacitance;
    QString m_strSuppression;

    QIcon m_hIcon;
    // The calculator, from OnInitDialog until the window closes.
    std::unique_ptr<CQuadratureNetwork> m_pNetwork;

    // Sets text to the user's decimal separator, read afresh.
    void ReadDecimalSeparator(std::string& text);

    // A project's design, opened in the analysis window: into the fields,
    // then calculated.
    bool TakeDesign(const forms::DesignInput& design) override;

    // The window's texts, its menu's included, in the current language.
    void Retranslate() override;
    // Speaks language from now on, and remembers it for the next start (the
    // menu's language items).
    void SwitchLanguage(catalogue::Language language);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    // Enter: calculates, as the button does.
    void OnOK() override;
    // Esc: does nothing; the window never closes on Esc.
    void OnCancel() override;
    void OnClose() override;
    void OnCommand(int nID) override;
    void OnSysCommand(int nID, long long lParam) override;

    void OnCalculate();
    // Shows why the inputs are outside the working domain, with the focus on
    // the field to change; true when they are inside.
    bool InputsInDomain();

    // Opens the analysis window, or brings it forward, on the current design.
    void OpenAnalysis();
    forms::DesignInput DesignForAnalysis() const;

    // The analysis window once opened (owned by this window as its parent).
    IAnalysisWindow* m_pAnalysis = nullptr;
    // The inputs of the last successful calculation.
    std::optional<forms::DesignInput> m_lastDesign;
};
