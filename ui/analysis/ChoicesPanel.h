// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's controls: the form of the network, series and fit of
// the parts, drive and load (or the all-pass gain resistors), section order,
// tolerances and the matching plan, trials, target and yield goal. Controls the chosen form has no
// use for are disabled, with a tooltip saying why. Each typed value is judged as it is typed, and
// what is wrong with it is shown under the field; nothing modal interrupts a half-typed number.
#pragma once

#include "AnalysisChoices.h"
#include "NetworkForm.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace analysis_window {

class CChoicesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CChoicesPanel(QWidget* parent = nullptr);

    // The choices, when every field holds an accepted value; each field's
    // message is brought up to date either way.
    std::optional<AnalysisChoices> Read();

signals:
    // Any control changed (also while a number is being typed).
    void Changed();

private:
    // A typed field with its message line beneath.
    struct TypedField
    {
        QLineEdit* edit = nullptr;
        QLabel* message = nullptr;
    };

    QComboBox* AddCombo(QFormLayout* form, const QString& label, const QString& name,
                        const QStringList& items, int current);
    TypedField AddTyped(QFormLayout* form, const QString& label, const QString& name,
                        const QString& text, const QString& blankMeaning = {});
    static void ShowMessage(const TypedField& field, const std::string& message);
    // Enables the controls that apply to the chosen form of the network.
    void ApplyTopology();
    const forms::NetworkForm& ChosenForm() const;

    QComboBox* m_pTopology = nullptr;
    QComboBox* m_pResistorSeries = nullptr;
    QComboBox* m_pFit = nullptr;
    QComboBox* m_pCapacitorSeries = nullptr;
    TypedField m_source;
    TypedField m_loadOhm;
    TypedField m_loadNf;
    TypedField m_gain;
    QComboBox* m_pOrder = nullptr;
    TypedField m_resistorPct;
    TypedField m_capacitorPct;
    QComboBox* m_pMatching = nullptr;
    TypedField m_matchPct;
    QComboBox* m_pDistribution = nullptr;
    TypedField m_trials;
    TypedField m_target;
    TypedField m_yield;
};

} // namespace analysis_window
