// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableModels.h"

#include "FieldRules.h"
#include "PlanTable.h"
#include "StockTexts.h"
#include "WindowTexts.h"

#include <QMetaObject>

#include <utility>

namespace analysis_window {

// Serves finished texts to Qt's table views. A derived model's Show keeps the typed data, formats
// it with the model's separator and hands the result to SetText, which resets the base model. The
// parts model adds editing on top: after Show, TypeCapacitors opens the capacitor cells, and a
// typed text goes through setData to a judgement that is reported by a queued signal, leaving the
// table as it was.
int CTextTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_text.rows.size());
}

int CTextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_text.headers.size());
}

QVariant CTextTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto& row = m_text.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // A row may be shorter than the headers; its missing cells are shown blank.
    return column < row.size() ? QString::fromStdString(row[column]) : QString();
}

QVariant CTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= m_text.headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return Heading(m_text.headers[static_cast<std::size_t>(section)]);
}

void CTextTableModel::SetText(TextTable text)
{
    // The texts must change between these two calls, as the row and column counts may change with
    // them and views drop their old indexes on a reset.
    beginResetModel();
    m_text = std::move(text);
    endResetModel();
}

QString CTextTableModel::Heading(const std::string& header) const
{
    return QString::fromStdString(header);
}

CPartsModel::CPartsModel(std::string separator, QObject* parent)
    : CTextTableModel(parent), m_separator(std::move(separator))
{}

void CPartsModel::Show(const forms::PartsTable& parts)
{
    m_parts = parts;
    // New parts make the capacitor cells read only again, so TypeCapacitors has to be called after
    // each Show that should allow typing.
    m_ownNf.clear();
    m_capacitor = -1;
    for (std::size_t shown = 0; shown < parts.window.size(); ++shown)
        if (parts.columns[parts.window[shown].column].quantity == forms::Quantity::Capacitor) {
            // This is the position among the window's columns, which is what a view's index
            // carries, not the position in parts.columns.
            m_capacitor = static_cast<int>(shown);
            break;
        }
    SetText(PartsTableOf(parts, m_separator));
}

void CPartsModel::TypeCapacitors(std::vector<double> ownNf)
{
    // One value is needed for each row: four values for five rows are dropped and the cells become
    // read only.
    const bool fits = m_capacitor >= 0 && ownNf.size() == m_parts.rows.size();
    m_ownNf = fits ? std::move(ownNf) : std::vector<double>();
    if (rowCount() > 0 && m_capacitor >= 0)
        emit dataChanged(index(0, m_capacitor), index(rowCount() - 1, m_capacitor));
}

// The one test for an editable cell, shared by data, flags and setData so that they agree on which
// cells accept typing.
bool CPartsModel::Typed(const QModelIndex& index) const
{
    return index.isValid() && !m_ownNf.empty() && index.column() == m_capacitor &&
           static_cast<std::size_t>(index.row()) < m_ownNf.size();
}

QVariant CPartsModel::data(const QModelIndex& index, int role) const
{
    if (!Typed(index))
        return CTextTableModel::data(index, role);
    switch (role) {
    case Qt::EditRole:
        // The editor starts from the value as typed ("." as the point), not
        // the text shown.
        return QString::fromStdString(
            field_rules::WriteDouble(m_ownNf[static_cast<std::size_t>(index.row())]));
    case Qt::ToolTipRole:
        return Tr("The section's capacitance, nF: type a value of your own (Enter takes it)");
    default:
        return CTextTableModel::data(index, role);
    }
}

Qt::ItemFlags CPartsModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = CTextTableModel::flags(index);
    return Typed(index) ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable;
}

bool CPartsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !Typed(index))
        return false;
    const int row = index.row();
    // Rows count from 0 and sections from 1, so the first row is judged as section 1.
    const Judged<double> judged = JudgeSectionCapacitorNf(row + 1, value.toString().toStdString());
    // The analysis that follows an accepted value shows the table anew: not
    // while the view is still closing its editor.
    QMetaObject::invokeMethod(
        this,
        [this, row, nf = judged.value, message = QString::fromStdString(judged.message)] {
            // The lambda runs later from the event loop, so it holds copies of the row, value and
            // message; with this as the context object, Qt drops the call if the model is
            // destroyed first.
            emit CapacitorJudged(row, nf, message);
        },
        Qt::QueuedConnection);
    // False even for an accepted value, since the model's own data has not changed.
    return false;
}

QString CPartsModel::Heading(const std::string& header) const
{
    // A heading's unit under its name, so that a column is as narrow as its
    // numbers allow.
    return QString::fromStdString(header).replace(QStringLiteral(", "), QStringLiteral(",\n"));
}

CPlansModel::CPlansModel(std::string separator, QObject* parent)
    : CTextTableModel(parent), m_separator(std::move(separator))
{}

void CPlansModel::Show(const std::optional<forms::YieldStudy>& study, bool searching)
{
    m_study = study;
    SetText(m_study ? PlanTableOf(*m_study, m_separator, searching) : TextTable{});
}

CPlacementModel::CPlacementModel(std::string separator, QObject* parent)
    : CTextTableModel(parent), m_separator(std::move(separator))
{}

void CPlacementModel::Show(const forms::PlacementRows* placement)
{
    // The rows are copied, so the caller's pointer need not outlive the call; null empties the
    // table.
    m_placement = placement ? std::optional(*placement) : std::nullopt;
    SetText(m_placement ? PlacementTableOf(*m_placement, m_separator) : TextTable{});
}

} // namespace analysis_window
