// SPDX-License-Identifier: GPL-3.0-or-later
// The window's system menu as the program sees it: items appended to it send
// their command id to the dialog's OnSysCommand. On Windows these are items of
// the real system menu. Elsewhere the window manager owns the window menu, so
// the items form the context menu of the dialog's free area.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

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
    };
    static constexpr int kSeparator = -1;

    std::vector<Item> m_items;
};

} // namespace framework
