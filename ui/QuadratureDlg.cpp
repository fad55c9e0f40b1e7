// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuadratureDlg.h"

#include "AboutDlg.h"
#include "AnalysisLink.h"
#include "Catalogue.h"
#include "DataExchange.h"
#include "DecimalSeparator.h"
#include "DesignLimits.h"
#include "DialogBuilder.h"
#include "FieldRules.h"
#include "MessageBox.h"
#include "Resources.h"
#include "ResultTexts.h"
#include "SystemMenu.h"
#include "WindowLanguage.h"
#include "WindowsLanguage.h"

#include <QKeySequence>
#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

using namespace design_limits;
using catalogue::Language;

namespace {

// Runs the calculator window: field values are read into members, checked, handed to the network
// and written back as result texts. OnCalculate is the one path to a calculation, for the button,
// for Enter and for a design arriving through TakeDesign; it records its inputs in m_lastDesign
// and passes them to the analysis window if there is one. That window is created on first request
// and then reused. A language change, made here or in the analysis window, ends in Retranslate,
// which finds the menu items by the ids OnInitDialog gave them.
const QKeySequence kAnalysisShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_A);

// The message is a view that owns nothing, so the text behind it must outlive the refusal.
struct DomainRefusal
{
    int field;
    std::string_view message;
};

DomainRefusal RefusalFor(DomainFault fault)
{
    switch (fault) {
    case DomainFault::LowNotPositive:
        return {IDC_LOW_FREQ, catalogue::Tr("The lower frequency must be greater than zero.")};
    case DomainFault::HighNotAboveLow:
        return {IDC_HIGH_FREQ,
                catalogue::Tr("The upper frequency must be greater than the lower one.")};
    // Leaves the switch for the final return, so every path yields a refusal. With no default
    // label, a compiler can still warn about a new fault that has no case.
    case DomainFault::CapacitanceNotPositive:
        break;
    }
    return {IDC_CAPACITANCE, catalogue::Tr("The capacitance must be greater than zero.")};
}

QString Shown(std::string_view text)
{
    // The length is passed because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ResourceText(int nID)
{
    return Shown(catalogue::Tr(resources::LoadString(nID)));
}

// The language items of the menu, each language under its name in the
// current language.
struct LanguageItem
{
    int nID;
    Language language;
};
// The ids need their low four bits clear, because OnSysCommand compares them with a masked
// command. The order here is the order handed to the submenu.
constexpr LanguageItem kLanguageItems[] = {
    {IDM_LANGUAGE_RUSSIAN, Language::Russian},
    {IDM_LANGUAGE_ENGLISH, Language::English},
};

QString LanguageName(Language language)
{
    // TRANSLATORS: a language's name in the language menu. A reader of it
    // must find it in any window: the Russian window keeps "English".
    return language == Language::Russian ? Shown(catalogue::TrC("language", "Russian"))
                                         : Shown(catalogue::TrC("language", "English"));
}

} // namespace

CQuadratureDlg::CQuadratureDlg(QWidget* pParent)
    : CDialogBase(&resources::MainDialogTemplate(), pParent), m_nSections(kDefaultSections),
      m_dLowFreq(kDefaultLowHz), m_dHighFreq(kDefaultHighHz), m_dCapacitance(kDefaultCapacitanceNf),
      m_hIcon(resources::LoadIcon(IDR_MAINFRAME))
{
    // The window speaks the windows' language: Russian unless one was chosen.
    catalogue::SetLanguage(framework::WindowsLanguage());
}

void CQuadratureDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RES_LIST, m_ctlResList);
    DDX_Control(pDX, IDC_FREQ_LIST, m_ctlFreqList);
    DDX_Text(pDX, IDC_SECTIONS, m_nSections);
    // Follows the exchange of its own field, so it judges the count just read.
    DDV_MinMaxUInt(pDX, m_nSections, kMinSections, kMaxSections);
    // The three decimals are only exchanged here. InputsInDomain checks them after the whole
    // exchange, since the band check needs both frequencies.
    DDX_Text(pDX, IDC_LOW_FREQ, m_dLowFreq);
    DDX_Text(pDX, IDC_HIGH_FREQ, m_dHighFreq);
    DDX_Text(pDX, IDC_CAPACITANCE, m_dCapacitance);
    DDX_Text(pDX, IDC_SUPPRESSION, m_strSuppression);
}

bool CQuadratureDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();

    if (framework::CSystemMenu* pSysMenu = GetSystemMenu()) {
        std::vector<framework::CSystemMenu::SubItem> languages;
        for (const LanguageItem& item : kLanguageItems)
            languages.push_back({item.nID, LanguageName(item.language),
                                 item.language == catalogue::CurrentLanguage()});
        pSysMenu->AppendSeparator();
        pSysMenu->AppendSubmenu(IDM_LANGUAGE, ResourceText(IDS_LANGUAGE), languages);
        const QString strAnalysisMenu = ResourceText(IDS_ANALYSIS);
        // An empty text leaves out the item together with its separator.
        if (!strAnalysisMenu.isEmpty()) {
            pSysMenu->AppendSeparator();
            pSysMenu->AppendItem(IDM_ANALYSIS, strAnalysisMenu, kAnalysisShortcut);
        }
        const QString strAboutMenu = ResourceText(IDS_ABOUTBOX);
        if (!strAboutMenu.isEmpty()) {
            pSysMenu->AppendSeparator();
            pSysMenu->AppendItem(IDM_ABOUTBOX, strAboutMenu);
        }
    }

    setWindowIcon(m_hIcon);

    // A language chosen in the analysis window is this window's too; the
    // guard keeps this window's own choice, which sets it, from coming back.
    framework::OnWindowsLanguageSet(this, [this] {
        static bool following = false;
        if (following)
            return;
        following = true;
        window_language::Apply(framework::WindowsLanguage());
        Retranslate();
        following = false;
    });

    // Section j's label sits on the same pixel row as its F and R lines.
    framework::AlignFirstLine(GetDlgItem(IDC_LABELS), GetDlgItem(IDC_FREQ_LIST));

    m_pNetwork = std::make_unique<CQuadratureNetwork>();
    return true;
}

void CQuadratureDlg::ReadDecimalSeparator(std::string& text)
{
    text = ReadUserDecimalSeparator();
}

bool CQuadratureDlg::InputsInDomain()
{
    const auto fault = CheckDomain(m_dLowFreq, m_dHighFreq, m_dCapacitance);
    if (!fault)
        return true;
    // The fault decides both the message and the field that gets the focus.
    const DomainRefusal refusal = RefusalFor(*fault);
    framework::AfxMessageBox(Shown(refusal.message), this);
    if (QWidget* field = GetDlgItem(refusal.field)) {
        // Done after the message box, and with the text selected, so that typing replaces the
        // refused value.
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
    return false;
}

void CQuadratureDlg::OnCalculate()
{
    // The fields' own refusals first; then a band or capacitor the calculation
    // cannot use. Either way nothing is calculated and the results stay.
    if (!UpdateData(true) || !InputsInDomain())
        return;

    std::string separator;
    // Both arrays are sized from the count UpdateData has just range-checked. The same count goes
    // to Calculate and FormatResults, because the raw pointers carry no length.
    std::vector<double> freqs(m_nSections);
    std::vector<double> resistances(m_nSections);
    double suppression = 0.0;
    ReadDecimalSeparator(separator);

    const int nSections = static_cast<int>(m_nSections);
    // The network exists from OnInitDialog until OnClose; without it, the zeros set above are what
    // gets formatted.
    if (m_pNetwork)
        suppression = m_pNetwork->Calculate(nSections, m_dLowFreq, m_dHighFreq, m_dCapacitance,
                                            freqs.data(), resistances.data());

    const ResultTexts texts =
        FormatResults(nSections, freqs.data(), resistances.data(), suppression, separator);
    m_strSuppression = QString::fromStdString(texts.suppression);
    SetDlgItemText(IDC_LABELS, QString::fromStdString(texts.labels));
    m_ctlFreqList.SetWindowText(QString::fromStdString(texts.freqs));
    m_ctlResList.SetWindowText(QString::fromStdString(texts.resistances));

    // Shows the suppression, which reaches its field through the exchange, so m_strSuppression
    // must be set before this. The labels and both lists were written directly above.
    UpdateData(false);

    // Reached only past both refusals, so a refused input leaves the earlier design in place.
    m_lastDesign = forms::DesignInput{nSections, m_dLowFreq, m_dHighFreq, m_dCapacitance};
    if (m_pAnalysis != nullptr)
        m_pAnalysis->FollowDesign(*m_lastDesign);
}

bool CQuadratureDlg::TakeDesign(const forms::DesignInput& design)
{
    // Checked before any member changes, so a refused design leaves the fields and results as they
    // were. The limits are cast to int so that a count of -1 is compared as -1, not as 4294967295.
    const bool fieldsTakeIt = design.sections >= static_cast<int>(kMinSections) &&
                              design.sections <= static_cast<int>(kMaxSections) &&
                              !CheckDomain(design.lowHz, design.highHz, design.capacitanceNf);
    if (!fieldsTakeIt)
        return false;
    m_nSections = static_cast<std::uint32_t>(design.sections);
    m_dLowFreq = design.lowHz;
    m_dHighFreq = design.highHz;
    m_dCapacitance = design.capacitanceNf;
    UpdateData(false);
    // Read back from the fields and calculated as the button does, so that
    // the design calculated is what the fields show.
    OnCalculate();
    // The decimals are compared with the members, which OnCalculate has read back from the fields,
    // not with the design. If a field showed 1/3 as 0.3333, both sides would hold 0.3333 and the
    // design would count as taken. If the calculation was refused, m_lastDesign is still the
    // earlier one, or empty, which gives false.
    return m_lastDesign && m_lastDesign->sections == design.sections &&
           m_lastDesign->lowHz == m_dLowFreq && m_lastDesign->highHz == m_dHighFreq &&
           m_lastDesign->capacitanceNf == m_dCapacitance;
}

forms::DesignInput CQuadratureDlg::DesignForAnalysis() const
{
    if (m_lastDesign)
        return *m_lastDesign;
    // Before any calculation: what the fields hold now where it can be read
    // and lies in the working domain, the last values read otherwise.
    forms::DesignInput design{static_cast<int>(m_nSections), m_dLowFreq, m_dHighFreq,
                              m_dCapacitance};
    // Reads the widget directly instead of through UpdateData, so this const method changes no
    // member. A missing field, or one that is not a line edit, gives an empty text.
    const auto text = [this](int nID) {
        const auto* edit = qobject_cast<const QLineEdit*>(GetDlgItem(nID));
        return edit != nullptr ? edit->text().toStdString() : std::string();
    };
    const auto sections = field_rules::ReadUnsigned(text(IDC_SECTIONS));
    if (sections && field_rules::InRange(*sections, kMinSections, kMaxSections))
        design.sections = static_cast<int>(*sections);
    const auto low = field_rules::ReadDouble(text(IDC_LOW_FREQ));
    const auto high = field_rules::ReadDouble(text(IDC_HIGH_FREQ));
    const auto capacitance = field_rules::ReadDouble(text(IDC_CAPACITANCE));
    // The frequencies are taken as a pair, because each is valid only against the other: with 100
    // to 200 held and 300 to 400 in the fields, the lower one alone would give 300 to 200. The
    // held capacitance is used here, so the field's own is judged separately below.
    if (low && high && !CheckDomain(*low, *high, design.capacitanceNf)) {
        design.lowHz = *low;
        design.highHz = *high;
    }
    // Judged with the band settled above, whether that came from the fields or from the members.
    if (capacitance && !CheckDomain(design.lowHz, design.highHz, *capacitance))
        design.capacitanceNf = *capacitance;
    return design;
}

void CQuadratureDlg::OpenAnalysis()
{
    if (m_pAnalysis == nullptr) {
        m_pAnalysis = analysis_link::CreateWindow(this);
        // The pointer stays null after a failure, so the next request asks for the window again.
        if (m_pAnalysis == nullptr) {
            framework::AfxMessageBox(Shown(catalogue::Tr("Could not open the analysis window.")),
                                     this);
            return;
        }
        // Set once, right after creation, so that the window can hand designs back through
        // TakeDesign.
        m_pAnalysis->SetDesignHost(this);
    }
    // Given before the window is shown, and again on each request, so it comes forward on the
    // current design.
    m_pAnalysis->FollowDesign(DesignForAnalysis());
    QWidget* window = m_pAnalysis->Window();
    window->show();
    // Showing a window that is already visible does not bring it forward; raising and activating
    // it does.
    window->raise();
    window->activateWindow();
}

void CQuadratureDlg::OnOK()
{
    // The base's OnOK is not called, so Enter calculates without ending the dialog.
    OnCalculate();
}

void CQuadratureDlg::OnCancel()
{}

void CQuadratureDlg::OnClose()
{
    // Validate first: a refused close keeps the window, and with it a working
    // calculator. The calculator goes only when the window really closes.
    if (!UpdateData(true))
        return;
    // The analysis window goes with the calculator: its changes are saved
    // or given up first, or both windows stay.
    if (m_pAnalysis != nullptr && !m_pAnalysis->MayClose())
        return;
    m_pNetwork.reset();
    // Lets DoModal in CQuadratureApp::InitInstance return.
    EndDialog(IDOK);
}

void CQuadratureDlg::OnCommand(int nID)
{
    if (nID == IDC_CALCULATE)
        OnCalculate();
    else
        CDialogBase::OnCommand(nID);
}

void CQuadratureDlg::OnSysCommand(int nID, long long lParam)
{
    // As with Windows system commands, the low four bits are not part of the id: 0x0013 masked
    // with 0xFFF0 is 0x0010. The mask is applied for comparing only; the base gets nID unchanged.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
    } else if ((nID & 0xFFF0) == IDM_ANALYSIS) {
        OpenAnalysis();
    } else if (const auto item = std::find_if(
                   std::begin(kLanguageItems), std::end(kLanguageItems),
                   [nID](const LanguageItem& language) { return language.nID == (nID & 0xFFF0); });
               item != std::end(kLanguageItems)) {
        SwitchLanguage(item->language);
    } else {
        CDialogBase::OnSysCommand(nID, lParam);
    }
}

void CQuadratureDlg::SwitchLanguage(Language language)
{
    window_language::Remember(language);
    // Must come before Retranslate, which reads its texts and the checked item from the current
    // language.
    window_language::Apply(language);
    Retranslate();
}

void CQuadratureDlg::Retranslate()
{
    CDialogBase::Retranslate();
    framework::CSystemMenu* pSysMenu = GetSystemMenu();
    pSysMenu->SetItemText(IDM_ANALYSIS, ResourceText(IDS_ANALYSIS));
    pSysMenu->SetItemText(IDM_LANGUAGE, ResourceText(IDS_LANGUAGE));
    for (const LanguageItem& item : kLanguageItems) {
        pSysMenu->SetItemText(item.nID, LanguageName(item.language));
        // Set for both languages on each pass, so the mark leaves the old item as it reaches the
        // new one.
        pSysMenu->SetItemChecked(item.nID, item.language == catalogue::CurrentLanguage());
    }
    pSysMenu->SetItemText(IDM_ABOUTBOX, ResourceText(IDS_ABOUTBOX));
}
