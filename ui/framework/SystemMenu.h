// SPDX-License-Identifier: GPL-3.0-or-later
// The window's system menu as the program sees it: items appended to it send
// their command id to the dialog's OnSysCommand. On Windows these are items of
// the real system menu. Elsewhere the window manager owns the window menu, so
// the items form the context menu of the dialog's free area.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace framework {

class CSystemMenu
{
public:
    CSystemMenu(QWidget* pOwner, std::function<void(int nID)> onCommand);

    void AppendSeparator();
    // text may mark its access key with "&". A shortcut, when given, works
    // in the whole window and is shown beside the item.
    void AppendItem(int nID, const QString& text, const QKeySequence& shortcut = {});

    // A submenu titled text, holding items that can carry a check mark; its
    // items send their ids as the others do. nID names the submenu itself
    // for SetItemText.
    struct SubItem
    {
        int nID;
        QString text;
        bool checked = false;
    };
    void AppendSubmenu(int nID, const QString& text, const std::vector<SubItem>& items);

    // Changes the text of an item or submenu (when the language changes).
    void SetItemText(int nID, const QString& text);
    // Puts a check mark beside an item of a submenu, or takes it away.
    void SetItemChecked(int nID, bool checked);

    bool IsEmpty() const;
    // The menu shown for a right-click on the owner's free area, built on
    // first use; null on Windows, where the items live in the real system menu.
    QMenu* ContextMenu();
    // A system command came in (Windows: WM_SYSCOMMAND). Sends it on and
    // returns true when it is one of the appended items.
    bool HandleNativeCommand(int nID) const;

private:
    QWidget* m_pOwner;
    std::function<void(int)> m_onCommand;
    QMenu* m_pMenu = nullptr;
    struct Item
    {
        int nID; // kSeparator for a separator
        QString text;
        QKeySequence shortcut;
        std::vector<SubItem> submenu;
        bool isSubmenu = false;
        void* nativeSubmenu = nullptr; // Windows: the submenu's handle
    };
    static constexpr int kSeparator = -1;

    Item* Find(int nID);
    SubItem* FindSubItem(int nID);

    std::vector<Item> m_items;
    std::map<int, QAction*> m_actions; // the context menu's, once built
};

} // namespace framework
