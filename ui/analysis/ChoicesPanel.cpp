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
#include <utility>

namespace analysis_window {

namespace {

constexpr Topology kTopologies[] = {Topology::Polyphase, Topology::Allpass};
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

std::optional<double> Nanofarads(std::optional<double> farad)
{
    return farad ? std::optional<double>(*farad / kFaradPerNanofarad) : std::nullopt;
}

// Why a control does nothing for the all-pass chains.
const QString kBufferedWhy =
    QStringLiteral("Не действует для цепочек на ОУ: операционные усилители развязывают вход "
                   "и выходы, источник и нагрузка на отклик не влияют.");
const QString kOrderWhy = QStringLiteral(
    "Не действует для цепочек на ОУ: каждая секция развязана усилителем, порядок не важен.");
const QString kMatchedWhy = QStringLiteral(
    "Не действует для цепочек на ОУ: у каждой секции свои детали, подбирать их в комплекты "
    "не нужно — все детали считаются независимыми.");
const QString kGainWhy =
    QStringLiteral("Только для цепочек фазовращателей на ОУ: в полифазной RC-цепи усилителей нет.");

// Enables a control, or disables it with the reason as its tooltip.
void Applies(QWidget* control, bool applies, const QString& whyNot)
{
    control->setEnabled(applies);
    control->setToolTip(applies ? QString() : whyNot);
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

    QFormLayout* form = group(QStringLiteral("Схема"));
    m_pTopology = AddCombo(
        form, QStringLiteral("С&хема"), QStringLiteral("topology"),
        {QStringLiteral("Полифазная RC-цепь"), QStringLiteral("Две цепочки фазовращателей (ОУ)")},
        IndexOf(kTopologies, defaults.topology));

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
                        Typed(Nanofarads(defaults.loadFarad)), QStringLiteral("нет"));
    m_gain = AddTyped(wiring, QStringLiteral("Резисторы &усиления Rg, Ом"),
                      QStringLiteral("gainOhm"), Typed(defaults.gainOhm));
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
    connect(m_pTopology, &QComboBox::currentIndexChanged, this, &CChoicesPanel::ApplyTopology);
    ApplyTopology();
}

void CChoicesPanel::ApplyTopology()
{
    const bool polyphase = kTopologies[m_pTopology->currentIndex()] == Topology::Polyphase;
    for (const TypedField* field : {&m_source, &m_loadOhm, &m_loadNf})
        Applies(field->edit, polyphase, kBufferedWhy);
    Applies(m_pOrder, polyphase, kOrderWhy);
    Applies(m_pMatched, polyphase, kMatchedWhy);
    Applies(m_gain.edit, !polyphase, kGainWhy);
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
    // A field the chosen form has no use for is not judged: it is disabled,
    // so a refused value there could not be mended, and the form keeps its
    // starting value for it.
    const AnalysisChoices defaults;
    const Topology topology = kTopologies[m_pTopology->currentIndex()];
    const bool polyphase = topology == Topology::Polyphase;
    bool accepted = true;
    const auto judge = [&accepted](const TypedField& field, bool applies, auto judged,
                                   auto fallback) {
        if (!applies) {
            ShowMessage(field, {});
            return decltype(judged.value)(std::in_place, fallback);
        }
        ShowMessage(field, judged.message);
        accepted = accepted && judged.value.has_value();
        return judged.value;
    };
    const auto source =
        judge(m_source, polyphase, JudgeSourceOhm(Text(m_source.edit)), defaults.sourceOhm);
    const auto loadOhm =
        judge(m_loadOhm, polyphase, JudgeLoadOhm(Text(m_loadOhm.edit)), defaults.loadOhm);
    const auto loadNf = judge(m_loadNf, polyphase, JudgeLoadNf(Text(m_loadNf.edit)),
                              Nanofarads(defaults.loadFarad));
    const auto gain = judge(m_gain, !polyphase, JudgeGainOhm(Text(m_gain.edit)), defaults.gainOhm);
    const auto resistorPct = judge(m_resistorPct, true, JudgeTolerancePct(Text(m_resistorPct.edit)),
                                   defaults.resistorPct);
    const auto capacitorPct = judge(
        m_capacitorPct, true, JudgeTolerancePct(Text(m_capacitorPct.edit)), defaults.capacitorPct);
    const auto trials = judge(m_trials, true, JudgeTrials(Text(m_trials.edit)), defaults.trials);
    const auto target =
        judge(m_target, true, JudgeTargetDb(Text(m_target.edit)), defaults.targetDb);
    if (!accepted)
        return std::nullopt;

    AnalysisChoices choices;
    choices.topology = topology;
    choices.resistorSeries = SeriesAt(m_pResistorSeries->currentIndex());
    choices.fit = kFits[m_pFit->currentIndex()];
    choices.capacitorSeries = SeriesAt(m_pCapacitorSeries->currentIndex());
    choices.sourceOhm = *source;
    choices.loadOhm = *loadOhm;
    choices.loadFarad =
        *loadNf ? std::optional<double>(**loadNf * kFaradPerNanofarad) : std::nullopt;
    choices.gainOhm = *gain;
    // The chains have no order, no matched sets: the disabled controls say so.
    choices.order = polyphase ? kOrders[m_pOrder->currentIndex()] : defaults.order;
    choices.resistorPct = *resistorPct;
    choices.capacitorPct = *capacitorPct;
    choices.matched = polyphase && m_pMatched->isChecked();
    choices.distribution = kDistributions[m_pDistribution->currentIndex()];
    choices.trials = *trials;
    choices.targetDb = *target;
    return choices;
}

} // namespace analysis_window
