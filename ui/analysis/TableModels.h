// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tables as models over the study's typed rows: the parts of
// each section, the matching plans of the yield study and the placement of a
// stock. Each keeps the rows it shows and their texts (PartsTable.h,
// PlanTable.h, StockTexts.h), which the views show and the clipboard copies.
// A section's own capacitor is typed into the parts model, which judges it
// by its parameter's rules.
#pragma once

#include "InputRules.h"
#include "NetworkForm.h"
#include "PartsTable.h"
#include "YieldStudy.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

namespace analysis_window {

// A table of texts, read only: the headers across, the rows below.
class CTextTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The texts shown, as the clipboard takes them.
    const TextTable& Text() const { return m_text; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    void SetText(TextTable text);
    // A heading as the view shows it.
    virtual QString Heading(const std::string& header) const;

private:
    TextTable m_text;
};

// "Детали по секциям": a row per section, the window's columns of the form's
// parts table. While the builder types their own capacitors, the capacitor
// cells are editable: a typed text is judged, and CapacitorJudged says how.
class CPartsModel : public CTextTableModel
{
    Q_OBJECT

public:
    CPartsModel(std::string separator, QObject* parent = nullptr);

    void Show(const forms::PartsTable& parts);
    const forms::PartsTable& Rows() const { return m_parts; }
    // The column of the section capacitors, or -1.
    int CapacitorColumn() const { return m_capacitor; }
    // Makes the capacitor cells editable, starting from these values (nF, a
    // row each), or read only when ownNf is empty or does not fit the rows.
    void TypeCapacitors(std::vector<double> ownNf);
    bool CapacitorsTyped() const { return !m_ownNf.empty(); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A capacitor's text typed into its cell: judged once the view has
    // closed its editor, never written into the cell, which shows the
    // analysis (it follows an accepted value).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The capacitor typed in row: its value when accepted, and the message
    // saying what to type instead ("" when accepted).
    void CapacitorJudged(int row, std::optional<double> nf, const QString& message);

protected:
    QString Heading(const std::string& header) const override;

private:
    bool Typed(const QModelIndex& index) const;

    std::string m_separator;
    forms::PartsTable m_parts;
    int m_capacitor = -1;
    std::vector<double> m_ownNf;
};

// "План подбора": a row per matching plan and tighter grade.
class CPlansModel : public CTextTableModel
{
    Q_OBJECT

public:
    CPlansModel(std::string separator, QObject* parent = nullptr);

    // study: none without a yield goal; searching while it is under way.
    void Show(const std::optional<forms::YieldStudy>& study, bool searching);

private:
    std::string m_separator;
    std::optional<forms::YieldStudy> m_study;
};

// "Размещение запаса": a row per section and phase of a placed stock.
class CPlacementModel : public CTextTableModel
{
    Q_OBJECT

public:
    CPlacementModel(std::string separator, QObject* parent = nullptr);

    // placement: none without a placed stock.
    void Show(const forms::PlacementRows* placement);
    bool HasPlacement() const { return m_placement.has_value(); }

private:
    std::string m_separator;
    std::optional<forms::PlacementRows> m_placement;
};

} // namespace analysis_window
