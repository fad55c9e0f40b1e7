#include "DialogBase.h"

#include "DataExchange.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

CDialogBase::CDialogBase(QWidget* pParent) : QDialog(pParent)
{
}

int CDialogBase::DoModal()
{
    Create();
    return exec();
}

void CDialogBase::Create()
{
    if (m_bCreated)
        return;
    m_bCreated = true;
    CreateControls();
    if (OnInitDialog())
        FocusFirstTabStop();
}

bool CDialogBase::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const ExchangeStopped&) {
        return false;
    }
    return true;
}

QWidget* CDialogBase::GetDlgItem(int nID) const
{
    const auto found = m_controls.find(nID);
    return found == m_controls.end() ? nullptr : found->second;
}

void CDialogBase::EndDialog(int nResult)
{
    done(nResult);
}

void CDialogBase::CreateControls()
{
}

void CDialogBase::DoDataExchange(CDataExchange*)
{
}

bool CDialogBase::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialogBase::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialogBase::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialogBase::OnClose()
{
    OnCancel();
}

void CDialogBase::OnCommand(int nID)
{
    if (nID == IDOK)
        OnOK();
    else if (nID == IDCANCEL)
        OnCancel();
}

void CDialogBase::RegisterControl(int nID, QWidget* pControl)
{
    m_controls[nID] = pControl;
}

void CDialogBase::ConnectButton(int nID)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(nID)))
        connect(button, &QAbstractButton::clicked, this, [this, nID] { OnCommand(nID); });
}

void CDialogBase::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter on a focused push button presses that button; anywhere else
        // it is the dialog's OK command.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            OnOK();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogBase::closeEvent(QCloseEvent* event)
{
    // The dialog decides in OnClose whether it really ends (EndDialog).
    event->ignore();
    OnClose();
}

void CDialogBase::accept()
{
    OnOK();
}

void CDialogBase::reject()
{
    OnCancel();
}

void CDialogBase::FocusFirstTabStop()
{
    for (QWidget* child = nextInFocusChain(); child != nullptr && child != this;
         child = child->nextInFocusChain()) {
        if (child->isEnabled() && (child->focusPolicy() & Qt::TabFocus) && child->parentWidget() == this) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
