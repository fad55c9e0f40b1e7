// SPDX-License-Identifier: GPL-3.0-or-later
// The control object a dialog member binds to a multi-line text control.
#pragma once

#include <QPlainTextEdit>
#include <QString>

class CRichEditCtrl
{
public:
    void Attach(QPlainTextEdit* edit) { m_pEdit = edit; }
    bool IsAttached() const { return m_pEdit != nullptr; }

    // Replaces the whole content.
    void SetWindowText(const QString& text) { m_pEdit->setPlainText(text); }

private:
    QPlainTextEdit* m_pEdit = nullptr;
};
