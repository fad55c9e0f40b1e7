// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the program's dialogs: a QDialog built from a template, whose
// controls are found by numeric id, whose members are exchanged with its
// fields through DoDataExchange and UpdateData, and whose keyboard, menu and
// close requests reach overridable handlers (OnOK for Enter, OnCancel for
// Esc, OnClose for the window's close request, OnSysCommand for system-menu
// items, F1 for help). A handler that runs out of memory is ended with the
// message "Out of memory.".
#pragma once

#include "DialogTemplate.h"

#include <QDialog>

#include <map>
#include <memory>
#include <vector>

class CDataExchange;

namespace framework {
class CSystemMenu;
}

class CDialogBase : public QDialog
{
    Q_OBJECT

public:
    enum { IDOK = 1, IDCANCEL = 2 };

    // pTemplate may be null for a dialog that builds its own controls.
    explicit CDialogBase(const framework::DialogTemplate* pTemplate, QWidget* pParent = nullptr);
    ~CDialogBase() override;

    // Runs the dialog modally: creates it on first use, then OnInitDialog,
    // then the modal loop. Returns the code given to EndDialog.
    int DoModal();

    // Creates the dialog's controls and runs OnInitDialog, without a modal
    // loop: DoModal does this first; tests call it to drive a shown dialog.
    void Create();

    // Runs DoDataExchange: true reads and validates the fields into the
    // members and returns false at the first refusal; false writes the
    // members into the fields.
    bool UpdateData(bool bSaveAndValidate = true);

    QWidget* GetDlgItem(int nID) const;
    // Replaces the whole text of an edit, a text column or a static.
    void SetDlgItemText(int nID, const QString& text);
    void EndDialog(int nResult);

    // The menu whose items reach OnSysCommand (see CSystemMenu).
    framework::CSystemMenu* GetSystemMenu();

    // Shows the dialog's texts again in the current language (after
    // catalogue::SetLanguage); the base shows the template's.
    virtual void Retranslate();

    // Thrown by CDataExchange::Fail to end an exchange at the first refusal;
    // UpdateData catches it.
    struct ExchangeStopped
    {};

protected:
    // Builds the template's controls. Override to build others.
    virtual void CreateControls();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Writes the members into the fields. Returns true to put the focus on
    // the first control that takes Tab.
    virtual bool OnInitDialog();
    // Reads the fields; on success ends the dialog with IDOK.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL.
    virtual void OnCancel();
    // The window's close request; the default is OnCancel.
    virtual void OnClose();
    // A push button with this id was clicked. IDOK and IDCANCEL go to OnOK
    // and OnCancel.
    virtual void OnCommand(int nID);
    // A system-menu item was chosen.
    virtual void OnSysCommand(int nID, long long lParam);

    void RegisterControl(int nID, QWidget* pControl);
    void ConnectButton(int nID);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

public slots:
    void accept() override;
    void reject() override;

private:
    template <typename Handler> void RunHandler(Handler&& handler);
    void BuildFromTemplate();
    void FocusFirstTabStop();

    const framework::DialogTemplate* m_pTemplate;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_templateControls; // in template order
    std::unique_ptr<framework::CSystemMenu> m_pSystemMenu;
    bool m_bCreated = false;
};
