// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoicesPanel.h"

#include "FieldRules.h"
#include "InputRules.h"
#include "Parameters.h"
#include "Registry.h"
#include "WheelWithFocus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace analysis_window {

namespace {

constexpr analysis::ResistorFit kFits[] = {
    analysis::ResistorFit::Nearest, analysis::ResistorFit::Best, analysis::ResistorFit::Pairs};
constexpr analysis::SectionOrder kOrders[] = {analysis::SectionOrder::Ascending,
                                              analysis::SectionOrder::Descending};
// The order combo's item after the two orders: the one that loses least.
constexpr int kBestOrderItem = 2;
constexpr analysis::Distribution kDistributions[] = {analysis::Distribution::Uniform,
                                                     analysis::Distribution::Normal};

// The capacitor list's last item, after the series: each section's own.
const QString kOwnCapacitorsItem = QStringLiteral("Свои значения");

// A choice's items as the table of parameters titles them.
QStringList Titles(std::string_view key)
{
    QStringList items;
    for (const std::string_view title : forms::FindParameter(key)->choiceTitles)
        items.append(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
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

// A field's label as the table of parameters gives it.
QString Label(std::string_view key)
{
    return QString::fromStdString(LabelOf(key));
}

// Why a parameter does not apply to the form, for a tooltip.
QString WhyNot(const forms::NetworkForm& form, std::string_view key)
{
    return QString::fromStdString(forms::WhyNotText(form, key, forms::Language::Russian));
}

// Enables a control when its parameter applies to the form, or disables it
// with the form's reason as its tooltip.
void Applies(QWidget* control, const forms::NetworkForm& form, std::string_view key)
{
    const bool applies = forms::Applies(form, *forms::FindParameter(key));
    control->setEnabled(applies);
    control->setToolTip(applies ? QString() : WhyNot(form, key));
}

// The capacitor list's "Свои значения" item: offered where the form takes
// each section's capacitor, and otherwise greyed with the reason, which the
// list itself gives while the item stays chosen from another form.
void OffersOwnCapacitors(QComboBox* combo, const forms::NetworkForm& form)
{
    const bool takes = forms::Applies(form, *forms::FindParameter("capacitors-nf"));
    const int own = combo->findText(kOwnCapacitorsItem);
    QStandardItem* item = qobject_cast<QStandardItemModel*>(combo->model())->item(own);
    item->setEnabled(takes);
    item->setToolTip(takes ? QStringLiteral("Ёмкость каждой секции вводится в таблице деталей")
                           : WhyNot(form, "capacitors-nf"));
    if (!takes && combo->isEnabled() && combo->currentIndex() == own)
        combo->setToolTip(item->toolTip());
}

// A label's text without its access-key marks, for the accessible name.
QString Plain(const QString& label)
{
    return QString(label).remove(QLatin1Char('&'));
}

} // namespace

CChoicesPanel::CChoicesPanel(QWidget* parent) : QWidget(parent)
{
    m_pTypingPause = new QTimer(this);
    m_pTypingPause->setSingleShot(true);
    m_pTypingPause->setInterval(kTypingPauseMs);
    connect(m_pTypingPause, &QTimer::timeout, this, &CChoicesPanel::Changed);
    const AnalysisChoices defaults = StartingChoices();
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
    QStringList titles;
    int defaultForm = 0;
    for (const forms::NetworkForm* networkForm : forms::AllForms()) {
        if (networkForm->Name() == defaults.form)
            defaultForm = static_cast<int>(titles.size());
        titles.append(QString::fromStdString(
            std::string(forms::TitleOf(*networkForm, forms::Language::Russian))));
    }
    m_pTopology =
        AddCombo(form, QStringLiteral("С&хема"), QStringLiteral("topology"), titles, defaultForm);

    QFormLayout* parts = group(QStringLiteral("Детали"));
    m_pResistorSeries = AddCombo(parts, Label("resistors"), QStringLiteral("resistorSeries"),
                                 Titles("resistors"), SeriesIndex(defaults.parts.resistors));
    m_pFit = AddCombo(parts, Label("fit"), QStringLiteral("fit"), Titles("fit"),
                      IndexOf(kFits, defaults.parts.fit));
    m_pCapacitorSeries = AddCombo(parts, Label("capacitors"), QStringLiteral("capacitorSeries"),
                                  Titles("capacitors") << kOwnCapacitorsItem,
                                  SeriesIndex(defaults.parts.capacitors));

    QFormLayout* wiring = group(QStringLiteral("Включение"));
    m_source = AddTyped(wiring, Label("source-ohm"), QStringLiteral("sourceOhm"),
                        Typed(defaults.sourceOhm));
    m_loadOhm = AddTyped(wiring, Label("load-ohm"), QStringLiteral("loadOhm"),
                         Typed(defaults.loadOhm), QStringLiteral("нет"));
    m_loadNf = AddTyped(wiring, Label("load-nf"), QStringLiteral("loadNf"), Typed(defaults.loadNf),
                        QStringLiteral("нет"));
    m_gain =
        AddTyped(wiring, Label("gain-ohm"), QStringLiteral("gainOhm"), Typed(defaults.gainOhm));
    m_opAmpGbw = AddTyped(wiring, Label("opamp-gbw"), QStringLiteral("opAmpGbw"),
                          Typed(defaults.opAmpGbwHz), QStringLiteral("идеальные"));
    m_pOrder = AddCombo(wiring, Label("order"), QStringLiteral("order"), Titles("order"),
                        defaults.bestOrder ? kBestOrderItem : IndexOf(kOrders, defaults.order));
    m_pTaper = AddCombo(wiring, Label("taper"), QStringLiteral("taper"), Titles("taper"),
                        static_cast<int>(defaults.taper));
    m_pDrive = AddCombo(wiring, Label("drive"), QStringLiteral("drive"), Titles("drive"),
                        static_cast<int>(defaults.drive));

    QFormLayout* digital = group(QStringLiteral("Цифровая пара"));
    m_sampleRate = AddTyped(digital, Label("sample-rate"), QStringLiteral("sampleRate"),
                            Typed(defaults.sampleRateHz));
    m_bits = AddTyped(digital, Label("coefficient-bits"), QStringLiteral("coefficientBits"),
                      QString(), QStringLiteral("двойная точность"));

    QFormLayout* tolerance = group(QStringLiteral("Допуски"));
    m_resistorPct = AddTyped(tolerance, Label("tolerance-r"), QStringLiteral("resistorPct"),
                             Typed(defaults.tolerance.resistorPct));
    m_capacitorPct = AddTyped(tolerance, Label("tolerance-c"), QStringLiteral("capacitorPct"),
                              Typed(defaults.tolerance.capacitorPct));
    m_pMatching = AddCombo(tolerance, Label("match"), QStringLiteral("matching"), Titles("match"),
                           static_cast<int>(defaults.tolerance.matching));
    m_matchPct = AddTyped(tolerance, Label("match-pct"), QStringLiteral("matchPct"),
                          Typed(defaults.tolerance.matchPct));
    m_pDistribution =
        AddCombo(tolerance, Label("distribution"), QStringLiteral("distribution"),
                 Titles("distribution"), IndexOf(kDistributions, defaults.tolerance.distribution));
    m_trials = AddTyped(tolerance, Label("trials"), QStringLiteral("trials"),
                        QString::number(defaults.tolerance.trials));
    m_target = AddTyped(tolerance, Label("target"), QStringLiteral("targetDb"),
                        Typed(defaults.targetDb), QStringLiteral("нет"));
    m_yield = AddTyped(tolerance, Label("yield"), QStringLiteral("yieldPct"),
                       Typed(defaults.yieldPct), QStringLiteral("нет"));
    layout->addStretch();

    connect(m_pResistorSeries, &QComboBox::currentIndexChanged, this,
            &CChoicesPanel::ApplyTopology);
    connect(m_pTopology, &QComboBox::currentIndexChanged, this, &CChoicesPanel::ApplyTopology);
    connect(m_pMatching, &QComboBox::currentIndexChanged, this, &CChoicesPanel::ApplyTopology);
    connect(m_pCapacitorSeries, &QComboBox::currentIndexChanged, this,
            &CChoicesPanel::ApplyTopology);
    ApplyTopology();
}

const forms::NetworkForm& CChoicesPanel::ChosenForm() const
{
    return *forms::AllForms()[static_cast<std::size_t>(m_pTopology->currentIndex())];
}

void CChoicesPanel::ApplyTopology()
{
    const forms::NetworkForm& form = ChosenForm();
    Applies(m_source.edit, form, "source-ohm");
    Applies(m_loadOhm.edit, form, "load-ohm");
    Applies(m_loadNf.edit, form, "load-nf");
    Applies(m_pOrder, form, "order");
    Applies(m_pTaper, form, "taper");
    Applies(m_pDrive, form, "drive");
    Applies(m_pMatching, form, "match");
    Applies(m_matchPct.edit, form, "match-pct");
    // How closely means nothing while nothing is sorted.
    if (m_matchPct.edit->isEnabled() && m_pMatching->currentIndex() == 0)
        m_matchPct.edit->setEnabled(false);
    Applies(m_gain.edit, form, "gain-ohm");
    Applies(m_pResistorSeries, form, "resistors");
    Applies(m_pCapacitorSeries, form, "capacitors");
    OffersOwnCapacitors(m_pCapacitorSeries, form);
    Applies(m_resistorPct.edit, form, "tolerance-r");
    Applies(m_capacitorPct.edit, form, "tolerance-c");
    Applies(m_pDistribution, form, "distribution");
    Applies(m_trials.edit, form, "trials");
    Applies(m_sampleRate.edit, form, "sample-rate");
    Applies(m_bits.edit, form, "coefficient-bits");
    // The fit chooses among standard values: with exact resistors there is
    // nothing to choose.
    Applies(m_pFit, form, "fit");
    if (m_pResistorSeries->currentIndex() == 0)
        m_pFit->setEnabled(false);
    Applies(m_opAmpGbw.edit, form, "opamp-gbw");
}

QComboBox* CChoicesPanel::AddCombo(QFormLayout* form, const QString& label, const QString& name,
                                   const QStringList& items, int current)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    combo->setAccessibleName(Plain(label));
    TakeWheelOnlyWithFocus(combo);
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
    field.message->setTextFormat(Qt::PlainText);
    field.message->setStyleSheet(QStringLiteral("color: #b00020;"));
    field.message->setVisible(false);
    form->addRow(field.message);
    connect(field.edit, &QLineEdit::textChanged, this, &CChoicesPanel::OnTyped);
    connect(field.edit, &QLineEdit::editingFinished, this, &CChoicesPanel::OnTypingFinished);
    return field;
}

void CChoicesPanel::OnTyped()
{
    Read(); // brings the messages up to date while typing
    m_pTypingPause->start();
}

void CChoicesPanel::OnTypingFinished()
{
    if (!m_pTypingPause->isActive())
        return;
    m_pTypingPause->stop();
    emit Changed();
}

void CChoicesPanel::ShowMessage(const TypedField& field, const std::string& message)
{
    const QString text = QString::fromStdString(message);
    field.message->setText(text);
    field.message->setVisible(!text.isEmpty());
    // A screen reader tells what is wrong when the field gets the focus.
    field.edit->setAccessibleDescription(text);
}

bool CChoicesPanel::OwnCapacitorsChosen() const
{
    return m_pCapacitorSeries->currentText() == kOwnCapacitorsItem;
}

std::optional<AnalysisChoices> CChoicesPanel::Read()
{
    // A field the chosen form has no use for is not judged: it is disabled,
    // so a refused value there could not be mended, and the form keeps the
    // value last shown for it.
    const AnalysisChoices& defaults = m_base;
    const forms::NetworkForm& form = ChosenForm();
    const auto applies = [&form](std::string_view key) {
        return forms::Applies(form, *forms::FindParameter(key));
    };
    bool accepted = true;
    const auto judge = [&accepted](const TypedField& field, bool used, auto judged, auto fallback) {
        if (!used) {
            ShowMessage(field, {});
            return decltype(judged.value)(std::in_place, fallback);
        }
        ShowMessage(field, judged.message);
        accepted = accepted && judged.value.has_value();
        return judged.value;
    };
    const auto source = judge(m_source, applies("source-ohm"), JudgeSourceOhm(Text(m_source.edit)),
                              defaults.sourceOhm);
    const auto loadOhm =
        judge(m_loadOhm, applies("load-ohm"), JudgeLoadOhm(Text(m_loadOhm.edit)), defaults.loadOhm);
    const auto loadNf =
        judge(m_loadNf, applies("load-nf"), JudgeLoadNf(Text(m_loadNf.edit)), defaults.loadNf);
    const auto gain =
        judge(m_gain, applies("gain-ohm"), JudgeGainOhm(Text(m_gain.edit)), defaults.gainOhm);
    const auto opAmpGbw = judge(m_opAmpGbw, applies("opamp-gbw"),
                                JudgeOpAmpGbw(Text(m_opAmpGbw.edit)), defaults.opAmpGbwHz);
    const auto resistorPct =
        judge(m_resistorPct, applies("tolerance-r"), JudgeTolerancePct(Text(m_resistorPct.edit)),
              defaults.tolerance.resistorPct);
    const auto capacitorPct =
        judge(m_capacitorPct, applies("tolerance-c"), JudgeTolerancePct(Text(m_capacitorPct.edit)),
              defaults.tolerance.capacitorPct);
    const auto trials = judge(m_trials, applies("trials"), JudgeTrials(Text(m_trials.edit)),
                              defaults.tolerance.trials);
    const auto sampleRate =
        judge(m_sampleRate, applies("sample-rate"), JudgeSampleRateHz(Text(m_sampleRate.edit)),
              defaults.sampleRateHz);
    const auto bits = judge(m_bits, applies("coefficient-bits"),
                            JudgeCoefficientBits(Text(m_bits.edit)), defaults.coefficientBits);
    const auto matchPct = judge(m_matchPct, m_matchPct.edit->isEnabled(),
                                JudgeMatchPct(Text(m_matchPct.edit)), defaults.tolerance.matchPct);
    const auto target =
        judge(m_target, true, JudgeTargetDb(Text(m_target.edit)), defaults.targetDb);
    auto yieldJudged = JudgeYieldPct(Text(m_yield.edit));
    if (yieldJudged.value && *yieldJudged.value && target && !*target)
        yieldJudged = {std::nullopt, "Выход считается для заданной цели: введите цель."};
    const auto yield = judge(m_yield, true, yieldJudged, defaults.yieldPct);
    if (!accepted)
        return std::nullopt;

    AnalysisChoices choices = defaults;
    choices.form = form.Name();
    choices.parts.resistors = SeriesAt(m_pResistorSeries->currentIndex());
    choices.parts.fit = kFits[m_pFit->currentIndex()];
    // Own capacitors are each section's, chosen from no series.
    choices.parts.capacitors =
        OwnCapacitorsChosen() ? std::nullopt : SeriesAt(m_pCapacitorSeries->currentIndex());
    choices.sourceOhm = *source;
    choices.loadOhm = *loadOhm;
    choices.loadNf = *loadNf;
    choices.gainOhm = *gain;
    choices.sampleRateHz = *sampleRate;
    choices.coefficientBits = *bits;
    choices.opAmpGbwHz = *opAmpGbw;
    if (applies("order")) {
        choices.bestOrder = m_pOrder->currentIndex() == kBestOrderItem;
        if (!choices.bestOrder)
            choices.order = kOrders[m_pOrder->currentIndex()];
    }
    if (applies("taper"))
        choices.taper = static_cast<analysis::Taper>(m_pTaper->currentIndex());
    if (applies("drive"))
        choices.drive = static_cast<analysis::Drive>(m_pDrive->currentIndex());
    choices.tolerance.resistorPct = *resistorPct;
    choices.tolerance.capacitorPct = *capacitorPct;
    if (applies("match")) {
        choices.tolerance.matching = static_cast<analysis::Matching>(m_pMatching->currentIndex());
        choices.tolerance.matchPct = *matchPct;
    }
    choices.tolerance.distribution = kDistributions[m_pDistribution->currentIndex()];
    choices.tolerance.trials = *trials;
    choices.targetDb = *target;
    choices.yieldPct = *yield;
    return choices;
}

void CChoicesPanel::Show(const AnalysisChoices& choices)
{
    // The parts on hand a form takes live in the parts table (CPartsOnHand);
    // those of a form that takes none are kept here like any value without
    // a control.
    const forms::NetworkForm& form = *forms::FindForm(choices.form);
    const bool ownCapacitors = forms::Applies(form, *forms::FindParameter("capacitors-nf")) &&
                               !choices.parts.sectionCapacitorsFarad.empty();
    m_base = choices;
    if (forms::Applies(form, *forms::FindParameter("capacitors-nf")))
        m_base.parts.sectionCapacitorsFarad.clear();
    if (forms::Applies(form, *forms::FindParameter("stock")))
        m_base.stock.reset();
    {
        const QSignalBlocker quiet(this);
        const auto forms = forms::AllForms();
        for (std::size_t i = 0; i < forms.size(); ++i)
            if (forms[i]->Name() == choices.form)
                m_pTopology->setCurrentIndex(static_cast<int>(i));
        m_pResistorSeries->setCurrentIndex(SeriesIndex(choices.parts.resistors));
        m_pFit->setCurrentIndex(IndexOf(kFits, choices.parts.fit));
        m_pCapacitorSeries->setCurrentIndex(ownCapacitors
                                                ? m_pCapacitorSeries->findText(kOwnCapacitorsItem)
                                                : SeriesIndex(choices.parts.capacitors));
        m_source.edit->setText(Typed(choices.sourceOhm));
        m_loadOhm.edit->setText(Typed(choices.loadOhm));
        m_loadNf.edit->setText(Typed(choices.loadNf));
        m_gain.edit->setText(Typed(choices.gainOhm));
        m_opAmpGbw.edit->setText(Typed(choices.opAmpGbwHz));
        m_pOrder->setCurrentIndex(choices.bestOrder ? kBestOrderItem
                                                    : IndexOf(kOrders, choices.order));
        m_pTaper->setCurrentIndex(static_cast<int>(choices.taper));
        m_pDrive->setCurrentIndex(static_cast<int>(choices.drive));
        m_sampleRate.edit->setText(Typed(choices.sampleRateHz));
        m_bits.edit->setText(choices.coefficientBits ? QString::number(*choices.coefficientBits)
                                                     : QString());
        m_resistorPct.edit->setText(Typed(choices.tolerance.resistorPct));
        m_capacitorPct.edit->setText(Typed(choices.tolerance.capacitorPct));
        m_pMatching->setCurrentIndex(static_cast<int>(choices.tolerance.matching));
        m_matchPct.edit->setText(Typed(choices.tolerance.matchPct));
        m_pDistribution->setCurrentIndex(IndexOf(kDistributions, choices.tolerance.distribution));
        m_trials.edit->setText(QString::number(choices.tolerance.trials));
        m_target.edit->setText(Typed(choices.targetDb));
        m_yield.edit->setText(Typed(choices.yieldPct));
    }
    m_pTypingPause->stop();
    ApplyTopology();
    Read();
}

} // namespace analysis_window
