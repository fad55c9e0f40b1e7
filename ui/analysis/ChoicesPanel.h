// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's controls: the form of the network, then a control for
// each parameter of the table (Parameters.h) that has a window label, the
// shared ones and every form's own: a list for a choice, a typed field
// otherwise, in the boxes and order the table gives. Controls the chosen form
// has no use for are disabled, with a tooltip saying why. Each typed value is judged as it is
// typed, and what is wrong with it is shown under the field; nothing modal interrupts a half-typed
// number. A typed value is taken when it is complete: when its field's editing is finished (Enter,
// or the focus leaves) or after a pause in the typing, so that a number typed digit by digit does
// not start an analysis for every prefix it passes.
#pragma once

#include "AnalysisChoices.h"
#include "NetworkForm.h"

#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTimer;

namespace analysis_window {

class CChoicesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CChoicesPanel(QWidget* parent = nullptr);

    // The choices, when every field holds an accepted value; each field's
    // message is brought up to date either way. A value no control shows
    // (the seed, the response points, a stock, ...) is the one last shown.
    std::optional<AnalysisChoices> Read();

    // Shows the choices (a project's): each control set to its value, the
    // values without a control kept for Read. Changed is not emitted.
    void Show(const AnalysisChoices& choices);
    // Whether the capacitor list is at "Свои значения": each section's
    // capacitor typed in the parts table (used by the forms that take
    // --capacitors-nf; the others take the design's capacitor).
    bool OwnCapacitorsChosen() const;

    // The pause in typing after which a typed value is taken.
    static constexpr int kTypingPauseMs = 400;

signals:
    // A control changed: a list or box at once, a typed field when its value
    // is complete.
    void Changed();

private:
    // The control of one parameter: a list for a choice, else a typed field
    // with its message line beneath.
    struct Field
    {
        const forms::Parameter* parameter = nullptr;
        QComboBox* list = nullptr;
        QLineEdit* edit = nullptr;
        QLabel* message = nullptr;
    };

    QComboBox* AddCombo(QFormLayout* form, const QString& label, const QString& name,
                        const QStringList& items, int current);
    Field AddTyped(QFormLayout* form, const QString& label, const QString& name,
                   const QString& text, const QString& blankMeaning = {});
    static void ShowMessage(const Field& field, const std::string& message);
    // Enables the controls that apply to the chosen form of the network.
    void ApplyTopology();
    const forms::NetworkForm& ChosenForm() const;
    const Field* FieldOf(std::string_view key) const;
    // Whether a list's first choice leaves the parameter nothing to do.
    bool Idle(const forms::Parameter& parameter) const;
    // A typed field's text changed: its message now, the change after the
    // pause; and its editing finished: a change still waiting goes now.
    void OnTyped();
    void OnTypingFinished();

    QTimer* m_pTypingPause = nullptr;
    // The choices last shown: the window's starting values until Show.
    AnalysisChoices m_base = StartingChoices();

    QComboBox* m_pTopology = nullptr;
    // A field of each parameter with a window label, the shared ones and
    // every form's own, in the panel's order.
    std::vector<Field> m_fields;
};

} // namespace analysis_window
