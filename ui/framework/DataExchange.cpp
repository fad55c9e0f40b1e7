// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataExchange.h"

#include "Catalogue.h"
#include "DialogBase.h"
#include "FieldRules.h"
#include "MessageBox.h"
#include "RichEditCtrl.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <cassert>

namespace {

// Moves values between a dialog's fields and variables, in the direction m_bSaveAndValidate gives.
// Each text exchange first goes through PrepareEditCtrl, which remembers the field, so that a
// later Fail, from the parse or from DDV_MinMaxUInt, knows which one to focus. Fail throws
// ExchangeStopped, which CDialogBase::UpdateData catches: the exchanges after a refusal do not
// run, while values read before it stay changed. A range check therefore has to follow its own
// field's exchange directly.
QLineEdit* EditOf(QWidget* control)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    assert(edit != nullptr && "a text exchange needs an edit field");
    return edit;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Writing leaves a field alone when it already shows the text, so the caret
// and selection of an unchanged field stay where the user left them.
void SetTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Writes value with write, or reads it with read and refuses with refusal.
template <typename T, typename Reader, typename Writer>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, Reader read, Writer write,
                    std::string_view refusal)
{
    QLineEdit* edit = EditOf(pDX->PrepareEditCtrl(nIDC));
    if (!pDX->m_bSaveAndValidate) {
        SetTextIfChanged(edit, QString::fromStdString(write(value)));
        return;
    }
    // Parsed into an optional first, so that a refused text leaves value as it was: Fail throws,
    // and the assignment below is not reached.
    const std::optional<T> readValue = read(edit->text().toStdString());
    if (!readValue)
        pDX->Fail(ToQString(refusal));
    value = *readValue;
}

// The refusals of the fields, in the windows' language: in English they are
// the texts the command line gives (FieldRules.h).
std::string_view PositiveIntegerRefusal()
{
    // The catalogue is asked with a literal; the assertion stops the build when the shared message
    // and this text id drift apart.
    static_assert(field_rules::kPositiveIntegerMessage == "Please enter a positive integer.");
    return catalogue::Tr("Please enter a positive integer.");
}

std::string_view NumberRefusal()
{
    static_assert(field_rules::kNumberMessage == "Please enter a number.");
    return catalogue::Tr("Please enter a number.");
}

std::string RangeRefusal(std::uint32_t min, std::uint32_t max)
{
    static_assert(field_rules::kRangeMessageTemplate ==
                  "Please enter an integer between %1 and %2.");
    // The limits fill the template in order: 3 and 99 give "between 3 and 99".
    return catalogue::Fill(catalogue::Tr("Please enter an integer between %1 and %2."),
                           {field_rules::WriteUnsigned(min), field_rules::WriteUnsigned(max)});
}

} // namespace

CDataExchange::CDataExchange(CDialogBase* pDialog, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDialog)
{}

QWidget* CDataExchange::PrepareEditCtrl(int nIDC)
{
    m_pLastControl = m_pDlgWnd->GetDlgItem(nIDC);
    assert(m_pLastControl != nullptr && "no control with this id");
    return m_pLastControl;
}

void CDataExchange::Fail(const QString& text)
{
    framework::AfxMessageBox(text, m_pDlgWnd);
    if (m_pLastControl != nullptr) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next key typed replaces the refused entry.
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl))
            edit->selectAll();
    }
    throw CDialogBase::ExchangeStopped{};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CRichEditCtrl& control)
{
    // DoDataExchange runs on every UpdateData, in both directions, so only the first pass binds
    // the control.
    if (control.IsAttached())
        return;
    auto* edit = qobject_cast<QPlainTextEdit*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    assert(edit != nullptr && "a control binding needs a multi-line text control");
    control.Attach(edit);
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::uint32_t& value)
{
    ExchangeNumber(pDX, nIDC, value, field_rules::ReadUnsigned, field_rules::WriteUnsigned,
                   PositiveIntegerRefusal());
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeNumber(pDX, nIDC, value, field_rules::ReadDouble, field_rules::WriteDouble,
                   NumberRefusal());
}

void DDX_Text(CDataExchange* pDX, int nIDC, QString& value)
{
    // Any text will do for a string, so reading one refuses nothing.
    QLineEdit* edit = EditOf(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        value = edit->text();
    else
        SetTextIfChanged(edit, value);
}

void DDV_MinMaxUInt(CDataExchange* pDX, std::uint32_t value, std::uint32_t minVal,
                    std::uint32_t maxVal)
{
    // Only a read is checked: a member outside the range is still written to its field as it is.
    if (pDX->m_bSaveAndValidate && !field_rules::InRange(value, minVal, maxVal))
        pDX->Fail(QString::fromStdString(RangeRefusal(minVal, maxVal)));
}
