#include "SystemMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace framework {

CSystemMenu::CSystemMenu(QWidget* pOwner, std::function<void(int)> onCommand)
    : m_pOwner(pOwner), m_onCommand(std::move(onCommand))
{
#ifndef Q_OS_WIN
    m_pMenu = new QMenu(pOwner);
#endif
}

void CSystemMenu::AppendSeparator()
{
#ifdef Q_OS_WIN
    ::AppendMenuW(::GetSystemMenu(reinterpret_cast<HWND>(m_pOwner->winId()), FALSE), MF_SEPARATOR, 0, nullptr);
#else
    m_pMenu->addSeparator();
#endif
}

void CSystemMenu::AppendItem(int nID, const QString& text)
{
    m_ids.push_back(nID);
#ifdef Q_OS_WIN
    ::AppendMenuW(::GetSystemMenu(reinterpret_cast<HWND>(m_pOwner->winId()), FALSE), MF_STRING,
                  static_cast<UINT_PTR>(nID), reinterpret_cast<LPCWSTR>(text.utf16()));
#else
    QAction* action = m_pMenu->addAction(text);
    QObject::connect(action, &QAction::triggered, m_pOwner, [this, nID] { m_onCommand(nID); });
#endif
}

bool CSystemMenu::IsEmpty() const
{
    return m_ids.empty();
}

bool CSystemMenu::HandleNativeCommand(int nID) const
{
    if (std::find(m_ids.begin(), m_ids.end(), nID) == m_ids.end())
        return false;
    m_onCommand(nID);
    return true;
}

} // namespace framework
