// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a window shows a person, as lines: labels, buttons, fields and
// their placeholders, lists and their items, tabs, tables (through their
// models, so a table widget and a view over a model read alike), charts'
// titles, axes and series, menus and tooltips. Each line names the widget
// it came from, so two dumps can be compared line by line.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace widget_texts {

// Gives "QLabel#title" for example. Widgets without an object name end in a bare "#", so several
// of one class share a name and only their order in the dump tells them apart.
inline QString Name(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('#') +
           object->objectName();
}

// Reads the top level of the model only: the row and column counts are taken without a parent
// index, so the children of a tree's rows do not appear. Vertical headers are not read either.
inline void AddModel(QStringList& lines, const QString& name, const QAbstractItemModel* model)
{
    for (int column = 0; column < model->columnCount(); ++column)
        lines << name + QStringLiteral(" head ") + QString::number(column) + QStringLiteral(": ") +
                     model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // Without a role data() returns the display text, as the model formats it for the
            // view.
            QString cell = model->data(index).toString();
            const QString tip = model->data(index, Qt::ToolTipRole).toString();
            if (!tip.isEmpty())
                cell += QStringLiteral(" [tip: ") + tip + QLatin1Char(']');
            lines << name + QStringLiteral(" cell ") + QString::number(row) + QLatin1Char(',') +
                         QString::number(column) + QStringLiteral(": ") + cell;
        }
}

// Empty titles and names still give a line, so a text that disappears shows up in a comparison as
// a changed line rather than a missing one. The labels at the axis ticks are not included.
inline void AddChart(QStringList& lines, const QString& name, const QChart* chart)
{
    lines << name + QStringLiteral(" title: ") + chart->title();
    for (const QAbstractAxis* axis : chart->axes())
        lines << name + QStringLiteral(" axis: ") + axis->titleText();
    for (const QAbstractSeries* series : chart->series())
        lines << name + QStringLiteral(" series: ") + series->name();
}

// Follows submenus recursively and extends the name with each action's text, so an entry "Open" of
// the menu "File" reads "QMenuBar#>File action: Open".
inline void AddActions(QStringList& lines, const QString& name, const QList<QAction*>& actions)
{
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        // A QAction without a tip of its own answers with one made from its text, so a tip equal
        // to the text is left out as saying nothing new.
        lines << name + QStringLiteral(" action: ") + action->text() +
                     (action->toolTip() != action->text()
                          ? QStringLiteral(" [tip: ") + action->toolTip() + QLatin1Char(']')
                          : QString());
        if (action->menu())
            AddActions(lines, name + QLatin1Char('>') + action->text(), action->menu()->actions());
    }
}

// A list's pop-up view: its items are read from the list itself.
inline bool InsideList(const QWidget* widget)
{
    // Goes up through all ancestors because the pop-up view sits in a container of the combo box,
    // not directly under it.
    for (const QObject* up = widget->parent(); up != nullptr; up = up->parent())
        if (qobject_cast<const QComboBox*>(up) != nullptr)
            return true;
    return false;
}

// The texts of the widget and of every widget inside it, in the order they
// were made.
inline QStringList Collect(const QWidget* top)
{
    QStringList lines;
    QList<const QWidget*> widgets{top};
    // findChildren searches at every depth and does not look at visibility, so hidden widgets and
    // the pages of unselected tabs are in the dump too.
    for (const QWidget* child : top->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        const QString name = Name(widget);
        if (!widget->toolTip().isEmpty())
            lines << name + QStringLiteral(" tip: ") + widget->toolTip();
        // A title is shown only on a window of its own; one set on an embedded widget is skipped.
        if (!widget->windowTitle().isEmpty() && widget->isWindow())
            lines << name + QStringLiteral(" window: ") + widget->windowTitle();
        // The first matching class decides how the widget is read; one that matches none adds only
        // its tip, window title and actions.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            lines << name + QStringLiteral(" text: ") + label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            lines << name + QStringLiteral(" text: ") + button->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            lines << name + QStringLiteral(" text: ") + edit->text() +
                         QStringLiteral(" [placeholder: ") + edit->placeholderText() +
                         QLatin1Char(']');
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            lines << name + QStringLiteral(" title: ") + group->title();
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            // The star marks the current item, so a change of selection changes the dump; with
            // nothing selected the index is -1 and no item gets it.
            for (int item = 0; item < combo->count(); ++item)
                lines << name + QStringLiteral(" item: ") + combo->itemText(item) +
                             (item == combo->currentIndex() ? QStringLiteral(" *") : QString());
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            // Only the captions are read here; the widgets on the pages are visited by the outer
            // loop.
            for (int tab = 0; tab < tabs->count(); ++tab)
                lines << name + QStringLiteral(" tab: ") + tabs->tabText(tab);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            // AddModel dereferences the model, so a view without one must be skipped. The header
            // views of a table are item views over the same model, so its texts appear again under
            // their names.
            if (view->model() != nullptr && !InsideList(view))
                AddModel(lines, name, view->model());
        } else if (const auto* chartView = qobject_cast<const QChartView*>(widget)) {
            if (chartView->chart() != nullptr)
                AddChart(lines, name, chartView->chart());
        }
        // Runs for every widget, whatever its class. A menu that is itself a widget inside top is
        // visited in its own right, besides being reached through the action that opens it.
        AddActions(lines, name, widget->actions());
    }
    return lines;
}

} // namespace widget_texts
