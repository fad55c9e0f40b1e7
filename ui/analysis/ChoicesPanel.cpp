// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoicesPanel.h"

#include "FieldRules.h"
#include "InputRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace analysis_window {

namespace {

constexpr analysis::ResistorFit kFits[] = {
    analysis::ResistorFit::Nearest, analysis::ResistorFit::Best, analysis::ResistorFit::Pairs};
constexpr analysis::SectionOrder kOrders[] = {analysis::SectionOrder::Ascending,
                                              analysis::SectionOrder::Descending};
constexpr analysis::Distribution kDistributions[] = {analysis::Distribution::Uniform,
                                                     analysis::Distribution::Normal};

// Capacitors come in the coarser series only (as quadrature-calc has it).
constexpr analysis::Series kFinestCapacitorSeries = analysis::Series::E24;

// Item 0: none (exact values); then every series, coarsest first, up to finest.
QStringList SeriesItems(const QString& none, analysis::Series finest = analysis::Series::E192)
{
    QStringList items{none};
    for (const analysis::Series series : analysis::kAllSeries)
        if (series <= finest)
            items.append(QString::fromLatin1(analysis::SeriesName(series)));
    return items;
}

int SeriesIndex(std::optional<analysis::Series> series)
{
    if (!series)
        return 0;
    return static_cast<int>(std::distance(std::begin(analysis::kAllSeries),
                                          std::find(std::begin(analysis::kAllSeries),
                                                    std::end(analysis::kAllSeries), *series))) +
           1;
}

std::optional<analysis::Series> SeriesAt(int index)
{
    if (index <= 0)
        return std::nullopt;
    return analysis::kAllSeries[index - 1];
}

template <typename T, std::size_t N> int IndexOf(const T (&values)[N], T value)
{
    return static_cast<int>(
        std::distance(std::begin(values), std::find(std::begin(values), std::end(values), value)));
}

QString Typed(double value)
{
    return QString::fromStdString(field_rules::WriteDouble(value));
}

QString Typed(std::optional<double> value)
{
    return value ? Typed(*value) : QString();
}

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// A label's text without its access-key marks, for the accessible name.
QString Plain(const QString& label)
{
    return QString(label).remove(QLatin1Char('&'));
}

} // namespace

CChoicesPanel::CChoicesPanel(QWidget* parent) : QWidget(parent)
{
    const AnalysisChoices defaults;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto group = [&](const QString& title) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        layout->addWidget(box);
        return form;
    };

    QFormLayout* parts = group(QStringLiteral("Детали"));
    m_pResistorSeries = AddCombo(
        parts, QStringLiteral("Ряд &резисторов"), QStringLiteral("resistorSeries"),
        SeriesItems(QStringLiteral("Точные значения")), SeriesIndex(defaults.resistorSeries));
    m_pFit = AddCombo(parts, QStringLiteral("По&дбор резисторов"), QStringLiteral("fit"),
                      {QStringLiteral("Ближайший номинал"), QStringLiteral("Лучший для цепи"),
                       QStringLiteral("Один или два резистора")},
                      IndexOf(kFits, defaults.fit));
    m_pCapacitorSeries =
        AddCombo(parts, QStringLiteral("Ряд &конденсаторов"), QStringLiteral("capacitorSeries"),
                 SeriesItems(QStringLiteral("Расчётная ёмкость"), kFinestCapacitorSeries),
                 SeriesIndex(defaults.capacitorSeries));

    QFormLayout* wiring = group(QStringLiteral("Включение"));
    m_source = AddTyped(wiring, QStringLiteral("&Источник Rs, Ом"), QStringLiteral("sourceOhm"),
                        Typed(defaults.sourceOhm));
    m_loadOhm = AddTyped(wiring, QStringLiteral("Н&агрузка RL, Ом"), QStringLiteral("loadOhm"),
                         Typed(defaults.loadOhm), QStringLiteral("нет"));
    m_loadNf = AddTyped(wiring, QStringLiteral("На&грузка CL, нФ"), QStringLiteral("loadNf"),
                        Typed(defaults.loadFarad
                                  ? std::optional<double>(*defaults.loadFarad / kFaradPerNanofarad)
                                  : std::nullopt),
                        QStringLiteral("нет"));
    m_pOrder = AddCombo(wiring, QStringLiteral("П&орядок секций"), QStringLiteral("order"),
                        {QStringLiteral("Секция 1 у входа"), QStringLiteral("Секция N у входа")},
                        IndexOf(kOrders, defaults.order));

    QFormLayout* tolerance = group(QStringLiteral("Допуски"));
    m_resistorPct = AddTyped(tolerance, QStringLiteral("Допуск р&езисторов, %"),
                             QStringLiteral("resistorPct"), Typed(defaults.resistorPct));
    m_capacitorPct = AddTyped(tolerance, QStringLiteral("Допуск ко&нденсаторов, %"),
                              QStringLiteral("capacitorPct"), Typed(defaults.capacitorPct));
    m_pMatched = new QCheckBox(QStringLiteral("Подо&бранные детали (в секции одинаковые)"), this);
    m_pMatched->setObjectName(QStringLiteral("matched"));
    m_pMatched->setAccessibleName(Plain(m_pMatched->text()));
    m_pMatched->setChecked(defaults.matched);
    connect(m_pMatched, &QCheckBox::toggled, this, &CChoicesPanel::Changed);
    tolerance->addRow(m_pMatched);
    m_pDistribution =
        AddCombo(tolerance, QStringLiteral("Распреде&ление"), QStringLiteral("distribution"),
                 {QStringLiteral("Равномерное"), QStringLiteral("Нормальное (σ = допуск / 3)")},
                 IndexOf(kDistributions, defaults.distribution));
    m_trials = AddTyped(tolerance, QStringLiteral("Ис&пытаний"), QStringLiteral("trials"),
                        QString::number(defaults.trials));
    m_target = AddTyped(tolerance, QStringLiteral("&Цель, дБ"), QStringLiteral("targetDb"),
                        Typed(defaults.targetDb), QStringLiteral("нет"));
    layout->addStretch();

    // The fit chooses among standard values: with exact resistors there is
    // nothing to choose.
    const auto enableFit = [this] { m_pFit->setEnabled(m_pResistorSeries->currentIndex() > 0); };
    connect(m_pResistorSeries, &QComboBox::currentIndexChanged, this, enableFit);
    enableFit();
}

QComboBox* CChoicesPanel::AddCombo(QFormLayout* form, const QString& label, const QString& name,
                                   const QStringList& items, int current)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    combo->setAccessibleName(Plain(label));
    auto* caption = new QLabel(label, this);
    caption->setBuddy(combo);
    form->addRow(caption, combo);
    connect(combo, &QComboBox::currentIndexChanged, this, &CChoicesPanel::Changed);
    return combo;
}

CChoicesPanel::TypedField CChoicesPanel::AddTyped(QFormLayout* form, const QString& label,
                                                  const QString& name, const QString& text,
                                                  const QString& blankMeaning)
{
    TypedField field;
    field.edit = new QLineEdit(text, this);
    field.edit->setObjectName(name);
    field.edit->setAccessibleName(Plain(label));
    field.edit->setPlaceholderText(blankMeaning);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field.edit);
    form->addRow(caption, field.edit);

    field.message = new QLabel(this);
    field.message->setObjectName(name + QStringLiteral("Message"));
    field.message->setWordWrap(true);
    field.message->setStyleSheet(QStringLiteral("color: #b00020;"));
    field.message->setVisible(false);
    form->addRow(field.message);
    connect(field.edit, &QLineEdit::textChanged, this, &CChoicesPanel::Changed);
    return field;
}

void CChoicesPanel::ShowMessage(const TypedField& field, const std::string& message)
{
    const QString text = QString::fromStdString(message);
    field.message->setText(text);
    field.message->setVisible(!text.isEmpty());
    // A screen reader tells what is wrong when the field gets the focus.
    field.edit->setAccessibleDescription(text);
}

std::optional<AnalysisChoices> CChoicesPanel::Read()
{
    bool accepted = true;
    const auto judge = [&accepted](const TypedField& field, auto judged) {
        ShowMessage(field, judged.message);
        accepted = accepted && judged.value.has_value();
        return judged.value;
    };
    const auto source = judge(m_source, JudgeSourceOhm(Text(m_source.edit)));
    const auto loadOhm = judge(m_loadOhm, JudgeLoadOhm(Text(m_loadOhm.edit)));
    const auto loadNf = judge(m_loadNf, JudgeLoadNf(Text(m_loadNf.edit)));
    const auto resistorPct = judge(m_resistorPct, JudgeTolerancePct(Text(m_resistorPct.edit)));
    const auto capacitorPct = judge(m_capacitorPct, JudgeTolerancePct(Text(m_capacitorPct.edit)));
    const auto trials = judge(m_trials, JudgeTrials(Text(m_trials.edit)));
    const auto target = judge(m_target, JudgeTargetDb(Text(m_target.edit)));
    if (!accepted)
        return std::nullopt;

    AnalysisChoices choices;
    choices.resistorSeries = SeriesAt(m_pResistorSeries->currentIndex());
    choices.fit = kFits[m_pFit->currentIndex()];
    choices.capacitorSeries = SeriesAt(m_pCapacitorSeries->currentIndex());
    choices.sourceOhm = *source;
    choices.loadOhm = *loadOhm;
    choices.loadFarad =
        *loadNf ? std::optional<double>(**loadNf * kFaradPerNanofarad) : std::nullopt;
    choices.order = kOrders[m_pOrder->currentIndex()];
    choices.resistorPct = *resistorPct;
    choices.capacitorPct = *capacitorPct;
    choices.matched = m_pMatched->isChecked();
    choices.distribution = kDistributions[m_pDistribution->currentIndex()];
    choices.trials = *trials;
    choices.targetDb = *target;
    return choices;
}

} // namespace analysis_window
