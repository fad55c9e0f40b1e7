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

#ifdef Q_OS_WIN
namespace {

// FALSE asks for this window's own copy of the system menu, which can be changed; TRUE would reset
// it to the standard one. winId() creates the native window if there is none yet.
HMENU NativeMenu(QWidget* pOwner)
{
    return ::GetSystemMenu(reinterpret_cast<HWND>(pOwner->winId()), FALSE);
}

QString NativeText(const QString& text, const QKeySequence& shortcut)
{
    // Windows draws what follows the tab in the menu's shortcut column.
    return shortcut.isEmpty()
               ? text
               : text + QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
}

} // namespace
#endif

CSystemMenu::CSystemMenu(QWidget* pOwner, std::function<void(int)> onCommand)
    : m_pOwner(pOwner), m_onCommand(std::move(onCommand))
{}

void CSystemMenu::AppendSeparator()
{
    // Separators share the id kSeparator (-1), so no item may use -1 as its command id.
    m_items.push_back({kSeparator, {}, {}, {}, false, nullptr});
#ifdef Q_OS_WIN
    ::AppendMenuW(NativeMenu(m_pOwner), MF_SEPARATOR, 0, nullptr);
#endif
}

void CSystemMenu::AppendItem(int nID, const QString& text, const QKeySequence& shortcut)
{
    m_items.push_back({nID, text, shortcut, {}, false, nullptr});
    if (!shortcut.isEmpty()) {
        // The menu is built only when first shown: the window's own shortcut
        // makes the key work before that.
        auto* key = new QShortcut(shortcut, m_pOwner);
        // The connection ends with m_pOwner, not with this object, yet the lambda holds this. The
        // menu object must therefore stay at its address for as long as the owner can send
        // commands.
        QObject::connect(key, &QShortcut::activated, m_pOwner, [this, nID] { m_onCommand(nID); });
    }
#ifdef Q_OS_WIN
    const QString menuText = NativeText(text, shortcut);
    ::AppendMenuW(NativeMenu(m_pOwner), MF_STRING, static_cast<UINT_PTR>(nID),
                  reinterpret_cast<LPCWSTR>(menuText.utf16()));
#endif
}

void CSystemMenu::AppendSubmenu(int nID, const QString& text, const std::vector<SubItem>& items)
{
    Item submenu{nID, text, {}, items, true, nullptr};
#ifdef Q_OS_WIN
    HMENU native = ::CreatePopupMenu();
    for (const SubItem& item : items)
        ::AppendMenuW(native, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED),
                      static_cast<UINT_PTR>(item.nID),
                      reinterpret_cast<LPCWSTR>(item.text.utf16()));
    ::AppendMenuW(NativeMenu(m_pOwner), MF_POPUP, reinterpret_cast<UINT_PTR>(native),
                  reinterpret_cast<LPCWSTR>(text.utf16()));
    // Windows identifies a popup entry by its menu handle, not by nID, so SetItemText needs the
    // handle to find the entry again.
    submenu.nativeSubmenu = native;
#endif
    m_items.push_back(std::move(submenu));
}

// Searches the top level only; FindSubItem covers the items inside submenus. The pointer either
// one returns is good only until the next append, which may reallocate m_items.
CSystemMenu::Item* CSystemMenu::Find(int nID)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [nID](const Item& item) { return item.nID == nID; });
    return found == m_items.end() ? nullptr : &*found;
}

CSystemMenu::SubItem* CSystemMenu::FindSubItem(int nID)
{
    for (Item& item : m_items)
        for (SubItem& sub : item.submenu)
            if (sub.nID == nID)
                return &sub;
    return nullptr;
}

// Top-level entries are looked up before submenu items, so with a duplicate id the top-level one
// is changed. The stored text is updated as well as the visible menu, so a context menu built
// later starts with the new text.
void CSystemMenu::SetItemText(int nID, const QString& text)
{
    if (Item* item = Find(nID)) {
        item->text = text;
#ifdef Q_OS_WIN
        if (item->isSubmenu) {
            const auto handle = reinterpret_cast<UINT_PTR>(item->nativeSubmenu);
            ::ModifyMenuW(NativeMenu(m_pOwner), static_cast<UINT>(handle),
                          MF_BYCOMMAND | MF_POPUP | MF_STRING, handle,
                          reinterpret_cast<LPCWSTR>(text.utf16()));
        } else {
            // The new string replaces the whole label, so the shortcut has to be joined to it
            // again.
            const QString menuText = NativeText(text, item->shortcut);
            ::ModifyMenuW(NativeMenu(m_pOwner), static_cast<UINT>(nID), MF_BYCOMMAND | MF_STRING,
                          static_cast<UINT_PTR>(nID), reinterpret_cast<LPCWSTR>(menuText.utf16()));
        }
#endif
    } else if (SubItem* sub = FindSubItem(nID)) {
        // On Windows ModifyMenuW replaces the item's flags along with its text, so the check state
        // is passed again or the mark would be lost.
        sub->text = text;
#ifdef Q_OS_WIN
        ::ModifyMenuW(NativeMenu(m_pOwner), static_cast<UINT>(nID),
                      MF_BYCOMMAND | MF_STRING | (sub->checked ? MF_CHECKED : MF_UNCHECKED),
                      static_cast<UINT_PTR>(nID), reinterpret_cast<LPCWSTR>(text.utf16()));
#endif
    } else {
        return;
    }
    // m_actions is empty until ContextMenu has built the menu; before that the stored text is
    // enough.
    if (const auto action = m_actions.find(nID); action != m_actions.end())
        action->second->setText(text);
}

void CSystemMenu::SetItemChecked(int nID, bool checked)
{
    // Only submenu items carry check marks: the id of a top-level item or of a submenu itself is
    // ignored.
    SubItem* sub = FindSubItem(nID);
    if (sub == nullptr)
        return;
    sub->checked = checked;
#ifdef Q_OS_WIN
    ::CheckMenuItem(NativeMenu(m_pOwner), static_cast<UINT>(nID),
                    MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
#endif
    // setChecked does not emit triggered, so changing the mark from here sends no command.
    if (const auto action = m_actions.find(nID); action != m_actions.end())
        action->second->setChecked(checked);
}

// A menu holding nothing but separators counts as empty.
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
        // The owner deletes the menu. It is filled once from m_items, so items must be appended
        // before the first call to appear in it.
        m_pMenu = new QMenu(m_pOwner);
        for (const Item& item : m_items) {
            if (item.nID == kSeparator) {
                m_pMenu->addSeparator();
            } else if (item.isSubmenu) {
                QMenu* submenu = m_pMenu->addMenu(item.text);
                // A submenu's title is the text of its menuAction, so SetItemText can treat it
                // like any other action.
                m_actions[item.nID] = submenu->menuAction();
                for (const SubItem& sub : item.submenu) {
                    // The id is copied so that the lambda holds a value, not a reference into
                    // m_items.
                    const int nID = sub.nID;
                    QAction* action = submenu->addAction(sub.text);
                    // A click toggles a checkable action by itself before triggered is emitted,
                    // and leaves SubItem::checked alone; SetItemChecked sets both.
                    action->setCheckable(true);
                    action->setChecked(sub.checked);
                    m_actions[nID] = action;
                    QObject::connect(action, &QAction::triggered, m_pOwner,
                                     [this, nID] { m_onCommand(nID); });
                }
            } else {
                const int nID = item.nID;
                QAction* action = m_pMenu->addAction(item.text);
                m_actions[nID] = action;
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
    // A submenu's own id only names it and is no command, so it does not match. For an id that was
    // not appended, such as the system's SC_CLOSE, nothing is sent and the result is false.
    const bool ours = std::any_of(m_items.begin(), m_items.end(), [nID](const Item& item) {
        return (item.nID == nID && !item.isSubmenu) ||
               std::any_of(item.submenu.begin(), item.submenu.end(),
                           [nID](const SubItem& sub) { return sub.nID == nID; });
    });
    if (ours)
        m_onCommand(nID);
    return ours;
}

} // namespace framework
