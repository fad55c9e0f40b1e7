// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the analysis window's controls from a test as a user would: a
// control found by its object name, a field typed over and finished with
// Enter, an item chosen from a list.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace window_driving {

template <typename Widget> Widget* Find(QWidget* window, const char* name)
{
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

// Types text over a field's and finishes the editing with Enter, which takes
// the value at once (without Enter it is taken after a pause).
inline void TypeInto(QWidget* window, const char* name, const QString& text)
{
    auto* edit = Find<QLineEdit>(window, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Chooses the list's item of that text (none when it has no such item).
inline void Choose(QWidget* window, const char* name, const QString& item)
{
    auto* combo = Find<QComboBox>(window, name);
    combo->setCurrentIndex(combo->findText(item));
}

// A table's cell as shown, its flags, its count of rows and its heading.
inline QString TableCell(const QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}
inline Qt::ItemFlags TableFlags(const QTableView* table, int row, int column)
{
    return table->model()->flags(table->model()->index(row, column));
}
inline int TableRows(const QTableView* table)
{
    return table->model()->rowCount();
}
inline QString TableHeading(const QTableView* table, int column)
{
    return table->model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace window_driving
