// The base of the program's dialogs: a QDialog whose controls are found by
// numeric id, whose members are exchanged with its fields through
// DoDataExchange and UpdateData, and whose keyboard and close requests reach
// overridable handlers (OnOK for Enter, OnCancel for Esc, OnClose for the
// window's close request).
#pragma once

#include <QDialog>

#include <map>

class CDataExchange;

class CDialogBase : public QDialog
{
    Q_OBJECT

public:
    enum { IDOK = 1, IDCANCEL = 2 };

    explicit CDialogBase(QWidget* pParent = nullptr);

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
    void EndDialog(int nResult);

    // Thrown by CDataExchange::Fail to end an exchange at the first refusal;
    // UpdateData catches it.
    struct ExchangeStopped
    {
    };

protected:
    // Builds the controls and registers them by id. The default builds none.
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
    // and OnCancel; others to the override.
    virtual void OnCommand(int nID);

    void RegisterControl(int nID, QWidget* pControl);
    void ConnectButton(int nID);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void accept() override;
    void reject() override;

private:
    void FocusFirstTabStop();

    std::map<int, QWidget*> m_controls;
    bool m_bCreated = false;
};
