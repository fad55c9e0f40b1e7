// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogBase.h"

#include "Catalogue.h"
#include "DataExchange.h"
#include "DialogBuilder.h"
#include "Help.h"
#include "MessageBox.h"
#include "SystemMenu.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <new>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Runs a dialog built from a template on top of QDialog. Create builds the controls once and calls
// OnInitDialog; from then on clicks, Enter, Esc, close requests and system-menu items reach
// overridable handlers through RunHandler, which turns std::bad_alloc into a message. m_controls
// maps ids to widgets for GetDlgItem, and so for the data exchange that UpdateData runs in either
// direction. By default the dialog ends through EndDialog, called by OnOK after a successful read
// or by OnCancel.
CDialogBase::CDialogBase(const framework::DialogTemplate* pTemplate, QWidget* pParent)
    : QDialog(pParent), m_pTemplate(pTemplate)
{}

CDialogBase::~CDialogBase() = default;

// Only std::bad_alloc is caught here; a handler has to catch any other exception itself, since Qt
// does not carry exceptions through its event loop.
template <typename Handler> void CDialogBase::RunHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // TRANSLATORS: the windows have always shown this in English.
        const std::string_view text = catalogue::Tr("Out of memory.");
        framework::AfxMessageBox(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), this);
    }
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
    // Set before the controls are built, so that a Create reached again from OnInitDialog returns
    // at once instead of building them twice.
    m_bCreated = true;
    CreateControls();
    RunHandler([this] {
        if (OnInitDialog())
            FocusFirstTabStop();
    });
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

void CDialogBase::SetDlgItemText(int nID, const QString& text)
{
    // An id not found gives null, which fails every cast below, so it is passed over silently, as
    // is a control of another kind.
    QWidget* control = GetDlgItem(nID);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* column = qobject_cast<QPlainTextEdit*>(control))
        column->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

void CDialogBase::EndDialog(int nResult)
{
    done(nResult);
}

framework::CSystemMenu* CDialogBase::GetSystemMenu()
{
    // Made on the first request; contextMenuEvent and nativeEvent test the pointer, since a dialog
    // that never asks has no menu.
    if (!m_pSystemMenu)
        m_pSystemMenu = std::make_unique<framework::CSystemMenu>(
            this, [this](int nID) { RunHandler([this, nID] { OnSysCommand(nID, 0); }); });
    return m_pSystemMenu.get();
}

void CDialogBase::CreateControls()
{
    if (m_pTemplate == nullptr)
        return;
    m_templateControls = BuildDialog(*this, *m_pTemplate, [this](int nID, QWidget* pControl) {
        // Registered first, because ConnectButton finds the widget through GetDlgItem.
        RegisterControl(nID, pControl);
        ConnectButton(nID);
    });
}

void CDialogBase::Retranslate()
{
    if (m_pTemplate != nullptr)
        framework::RetranslateDialog(*this, *m_pTemplate, m_templateControls);
}

void CDialogBase::DoDataExchange(CDataExchange*)
{}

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
    // DoModal then returns 2, not QDialog::Rejected, which is 0, so callers compare the result
    // with IDCANCEL.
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

void CDialogBase::OnSysCommand(int, long long)
{}

void CDialogBase::RegisterControl(int nID, QWidget* pControl)
{
    m_controls[nID] = pControl;
}

void CDialogBase::ConnectButton(int nID)
{
    // A control that is not a button fails the cast and gets no connection, so this may be called
    // for any id.
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(nID)))
        connect(button, &QAbstractButton::clicked, this,
                [this, nID] { RunHandler([this, nID] { OnCommand(nID); }); });
}

void CDialogBase::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as plain;
    // Ctrl+Enter does not, and goes on to QDialog.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter on a focused push button presses that button; anywhere else
        // it is the dialog's OK command.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            RunHandler([this] { OnOK(); });
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        RunHandler([this] { OnCancel(); });
        return;
    }
    if (plain && event->key() == Qt::Key_F1) {
        framework::LaunchHelp(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogBase::closeEvent(QCloseEvent* event)
{
    // The dialog decides in OnClose whether it really ends (EndDialog).
    event->ignore();
    RunHandler([this] { OnClose(); });
}

void CDialogBase::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pSystemMenu && m_pSystemMenu->ContextMenu() && !m_pSystemMenu->IsEmpty())
        m_pSystemMenu->ContextMenu()->exec(event->globalPos());
    else
        QDialog::contextMenuEvent(event);
}

#ifdef Q_OS_WIN
bool CDialogBase::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are cleared before
    // the item is looked up: 0xF063 becomes 0xF060. An item's id must have these bits clear to be
    // matched.
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && m_pSystemMenu &&
        m_pSystemMenu->HandleNativeCommand(static_cast<int>(msg->wParam & 0xFFF0))) {
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif

void CDialogBase::accept()
{
    // QDialog would close here at once; going through OnOK reads and checks the fields first.
    // EndDialog calls done, not accept, so this does not call itself.
    RunHandler([this] { OnOK(); });
}

void CDialogBase::reject()
{
    RunHandler([this] { OnCancel(); });
}

void CDialogBase::FocusFirstTabStop()
{
    // The focus chain is a ring, so the walk ends when it comes back to the dialog.
    for (QWidget* child = nextInFocusChain(); child != nullptr && child != this;
         child = child->nextInFocusChain()) {
        // StrongFocus includes the TabFocus bit and ClickFocus does not. Widgets nested inside a
        // control are passed over by the parent test.
        if (child->isEnabled() && (child->focusPolicy() & Qt::TabFocus) &&
            child->parentWidget() == this) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
