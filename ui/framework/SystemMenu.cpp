// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemMenu.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace framework {

CSystemMenu::CSystemMenu(QWidget* pOwner, std::function<void(int)> onCommand)
    : m_pOwner(pOwner), m_onCommand(std::move(onCommand))
{}

void CSystemMenu::AppendSeparator()
{
    m_items.push_back({kSeparator, {}, {}});
#ifdef Q_OS_WIN
    ::AppendMenuW(::GetSystemMenu(reinterpret_cast<HWND>(m_pOwner->winId()), FALSE), MF_SEPARATOR,
                  0, nullptr);
#endif
}

void CSystemMenu::AppendItem(int nID, const QString& text, const QKeySequence& shortcut)
{
    m_items.push_back({nID, text, shortcut});
    if (!shortcut.isEmpty()) {
        // The menu is built only when first shown: the window's own shortcut
        // makes the key work before that.
        auto* key = new QShortcut(shortcut, m_pOwner);
        QObject::connect(key, &QShortcut::activated, m_pOwner, [this, nID] { m_onCommand(nID); });
    }
#ifdef Q_OS_WIN
    QString menuText = text;
    if (!shortcut.isEmpty())
        menuText += QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
    ::AppendMenuW(::GetSystemMenu(reinterpret_cast<HWND>(m_pOwner->winId()), FALSE), MF_STRING,
                  static_cast<UINT_PTR>(nID), reinterpret_cast<LPCWSTR>(menuText.utf16()));
#endif
}

bool CSystemMenu::IsEmpty() const
{
    return std::none_of(m_items.begin(), m_items.end(),
                        [](const Item& item) { return item.nID != kSeparator; });
}

QMenu* CSystemMenu::ContextMenu()
{
#ifdef Q_OS_WIN
    return nullptr;
#else
    // Built on first use rather than at start-up: most sessions never open it.
    if (m_pMenu == nullptr) {
        m_pMenu = new QMenu(m_pOwner);
        for (const Item& item : m_items) {
            if (item.nID == kSeparator) {
                m_pMenu->addSeparator();
            } else {
                const int nID = item.nID;
                QAction* action = m_pMenu->addAction(item.text);
                if (!item.shortcut.isEmpty()) {
                    // Shown beside the item; the window's QShortcut does the work,
                    // so the action's own shortcut must not compete with it.
                    action->setShortcut(item.shortcut);
                    action->setShortcutContext(Qt::WidgetShortcut);
                    action->setShortcutVisibleInContextMenu(true);
                }
                QObject::connect(action, &QAction::triggered, m_pOwner,
                                 [this, nID] { m_onCommand(nID); });
            }
        }
    }
    return m_pMenu;
#endif
}

bool CSystemMenu::HandleNativeCommand(int nID) const
{
    const bool ours = std::any_of(m_items.begin(), m_items.end(),
                                  [nID](const Item& item) { return item.nID == nID; });
    if (ours)
        m_onCommand(nID);
    return ours;
}

} // namespace framework
