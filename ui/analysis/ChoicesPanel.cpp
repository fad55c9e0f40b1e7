// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoicesPanel.h"

#include "Catalogue.h"
#include "InputRules.h"
#include "Parameters.h"
#include "Registry.h"
#include "WheelWithFocus.h"
#include "WindowTexts.h"
#include "WindowsLanguage.h"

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
#include <string>
#include <utility>
#include <variant>

namespace analysis_window {

namespace {

// The capacitor list's last item, after the series: each section's own.
QString OwnCapacitorsItem()
{
    return Tr("Values of your own");
}
// The list that offers it, and the parameter the item stands for.
constexpr std::string_view kCapacitorsKey = "capacitors";
constexpr std::string_view kOwnCapacitorsKey = "capacitors-nf";

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The table of parameters' words (catalogue ids) in the windows' language.
QString Words(std::string_view id)
{
    return FromView(catalogue::Shipped(framework::WindowsLanguage()).Text({}, id));
}

// A choice's items as the table of parameters titles them.
QStringList Titles(const forms::Parameter& parameter)
{
    QStringList items;
    for (const std::string_view title : parameter.choiceTitles)
        items.append(Words(title));
    return items;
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

// What a blank typed field means, for an optional value: "нет" unless the
// parameter says.
QString BlankMeaning(const forms::Parameter& parameter)
{
    const bool optional = parameter.kind == forms::ParameterKind::OptionalNumber ||
                          parameter.kind == forms::ParameterKind::OptionalCount;
    if (!optional)
        return {};
    return Words(parameter.noneTitle.empty() ? std::string_view(catalogue::TrLater("none"))
                                             : parameter.noneTitle);
}

// The parameters with a field in the panel: the shared ones and every form's
// own that have a window label, in the table's order for the panel.
std::vector<const forms::Parameter*> PanelParameters()
{
    std::vector<const forms::Parameter*> parameters;
    const auto add = [&parameters](const forms::Parameter& parameter) {
        if (!parameter.label.empty() && !parameter.objectName.empty())
            parameters.push_back(&parameter);
    };
    for (const forms::Parameter& parameter : forms::SharedParameters())
        add(parameter);
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const forms::Parameter& parameter : form->OwnParameters())
            add(parameter);
    std::stable_sort(
        parameters.begin(), parameters.end(),
        [](const forms::Parameter* a, const forms::Parameter* b) { return a->place < b->place; });
    return parameters;
}

// Why a parameter does not apply to the form, for a tooltip.
QString WhyNot(const forms::NetworkForm& form, std::string_view key)
{
    return QString::fromStdString(forms::WhyNotText(form, key));
}

// Enables a control when its parameter applies to the form, or disables it
// with the form's reason as its tooltip.
void Applies(QWidget* control, const forms::NetworkForm& form, const forms::Parameter& parameter)
{
    const bool applies = forms::Applies(form, parameter);
    control->setEnabled(applies);
    control->setToolTip(applies ? QString() : WhyNot(form, parameter.key));
}

// The capacitor list's "Свои значения" item: offered where the form takes
// each section's capacitor, and otherwise greyed with the reason, which the
// list itself gives while the item stays chosen from another form.
void OffersOwnCapacitors(QComboBox* combo, const forms::NetworkForm& form)
{
    const bool takes = forms::Applies(form, *forms::FindParameter(kOwnCapacitorsKey));
    const int own = combo->findText(OwnCapacitorsItem());
    QStandardItem* item = qobject_cast<QStandardItemModel*>(combo->model())->item(own);
    item->setEnabled(takes);
    item->setToolTip(takes ? Tr("Each section's capacitance is typed into the parts table")
                           : WhyNot(form, kOwnCapacitorsKey));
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

    QFormLayout* form = group(Tr("Network"));
    QStringList titles;
    int defaultForm = 0;
    for (const forms::NetworkForm* networkForm : forms::AllForms()) {
        if (networkForm->Name() == defaults.form)
            defaultForm = static_cast<int>(titles.size());
        titles.append(QString::fromStdString(std::string(forms::TitleOf(*networkForm))));
    }
    m_pTopology = AddCombo(form, Tr("&Network"), QStringLiteral("topology"), titles, defaultForm);

    QFormLayout* box = nullptr;
    std::string_view boxTitle;
    for (const forms::Parameter* parameter : PanelParameters()) {
        if (box == nullptr || parameter->group != boxTitle) {
            box = group(Words(parameter->group));
            boxTitle = parameter->group;
        }
        const forms::Reading shown = forms::Read(*parameter, defaults);
        const QString name = FromView(parameter->objectName);
        Field field;
        if (parameter->kind == forms::ParameterKind::Choice) {
            QStringList items = Titles(*parameter);
            if (parameter->key == kCapacitorsKey)
                items << OwnCapacitorsItem();
            const auto index = std::get<forms::ChoiceIndex>(shown.value).index;
            field.list = AddCombo(box, Label(parameter->key), name, items, static_cast<int>(index));
        } else {
            field = AddTyped(box, Label(parameter->key), name, QString::fromStdString(shown.text),
                             BlankMeaning(*parameter));
        }
        field.parameter = parameter;
        (field.list != nullptr ? static_cast<QWidget*>(field.list) : field.edit)
            ->setProperty("parameter", FromView(parameter->key));
        m_fields.push_back(field);
    }
    layout->addStretch();

    // The lists whose choice enables or greys other fields.
    for (const Field& field : m_fields) {
        const bool steers =
            field.list != nullptr &&
            (field.parameter->key == kCapacitorsKey ||
             std::any_of(m_fields.begin(), m_fields.end(), [&field](const Field& other) {
                 return other.parameter->idleAtFirstOf == field.parameter->key;
             }));
        if (steers)
            connect(field.list, &QComboBox::currentIndexChanged, this,
                    &CChoicesPanel::ApplyTopology);
    }
    connect(m_pTopology, &QComboBox::currentIndexChanged, this, &CChoicesPanel::ApplyTopology);
    ApplyTopology();
}

const forms::NetworkForm& CChoicesPanel::ChosenForm() const
{
    return *forms::AllForms()[static_cast<std::size_t>(m_pTopology->currentIndex())];
}

const CChoicesPanel::Field* CChoicesPanel::FieldOf(std::string_view key) const
{
    for (const Field& field : m_fields)
        if (field.parameter->key == key)
            return &field;
    return nullptr;
}

bool CChoicesPanel::Idle(const forms::Parameter& parameter) const
{
    // How closely means nothing while nothing is sorted; the fit chooses among
    // standard values, and with exact resistors there is nothing to choose.
    if (parameter.idleAtFirstOf.empty())
        return false;
    const Field* steering = FieldOf(parameter.idleAtFirstOf);
    return steering != nullptr && steering->list->currentIndex() == 0;
}

void CChoicesPanel::ApplyTopology()
{
    const forms::NetworkForm& form = ChosenForm();
    for (const Field& field : m_fields) {
        QWidget* control = field.list != nullptr ? static_cast<QWidget*>(field.list) : field.edit;
        Applies(control, form, *field.parameter);
        if (control->isEnabled() && Idle(*field.parameter))
            control->setEnabled(false);
    }
    OffersOwnCapacitors(FieldOf(kCapacitorsKey)->list, form);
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

CChoicesPanel::Field CChoicesPanel::AddTyped(QFormLayout* form, const QString& label,
                                             const QString& name, const QString& text,
                                             const QString& blankMeaning)
{
    Field field;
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

void CChoicesPanel::ShowMessage(const Field& field, const std::string& message)
{
    const QString text = QString::fromStdString(message);
    field.message->setText(text);
    field.message->setVisible(!text.isEmpty());
    // A screen reader tells what is wrong when the field gets the focus.
    field.edit->setAccessibleDescription(text);
}

bool CChoicesPanel::OwnCapacitorsChosen() const
{
    return FieldOf(kCapacitorsKey)->list->currentText() == OwnCapacitorsItem();
}

std::optional<AnalysisChoices> CChoicesPanel::Read()
{
    // A field the chosen form has no use for is not judged: it is disabled,
    // so a refused value there could not be mended, and the form keeps the
    // value last shown for it. The same of a list.
    const forms::NetworkForm& form = ChosenForm();
    const auto used = [&form, this](const Field& field) {
        return forms::Applies(form, *field.parameter) && !Idle(*field.parameter);
    };
    std::vector<Judged<forms::ParameterValue>> judged(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].edit != nullptr && used(m_fields[i]))
            judged[i] = JudgeField(*m_fields[i].parameter, Text(m_fields[i].edit));
    // A value given without the one it needs (the yield goal without a
    // target) is refused in the window's words.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const forms::Parameter& parameter = *m_fields[i].parameter;
        const bool given = judged[i].value.has_value() &&
                           !std::holds_alternative<std::monostate>(*judged[i].value);
        if (!given || parameter.needs.empty())
            continue;
        for (std::size_t j = 0; j < m_fields.size(); ++j) {
            const bool missing = m_fields[j].parameter->key == parameter.needs &&
                                 judged[j].value.has_value() &&
                                 std::holds_alternative<std::monostate>(*judged[j].value);
            if (missing)
                judged[i] = {std::nullopt, Words(parameter.needsTitle).toStdString()};
        }
    }
    bool accepted = true;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].edit == nullptr)
            continue;
        const bool judging = used(m_fields[i]);
        ShowMessage(m_fields[i], judging ? judged[i].message : std::string());
        accepted = accepted && (!judging || judged[i].value.has_value());
    }
    if (!accepted)
        return std::nullopt;

    AnalysisChoices choices = m_base;
    choices.form = form.Name();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const Field& field = m_fields[i];
        if (field.list != nullptr && forms::Applies(form, *field.parameter)) {
            // Own capacitors are each section's, chosen from no series.
            const bool own = field.parameter->key == kCapacitorsKey && OwnCapacitorsChosen();
            const int index = own ? 0 : field.list->currentIndex();
            forms::Store(*field.parameter, choices,
                         forms::ChoiceIndex{static_cast<std::size_t>(index)});
        } else if (field.edit != nullptr && used(field)) {
            forms::Store(*field.parameter, choices, *judged[i].value);
        }
    }
    return choices;
}

void CChoicesPanel::Show(const AnalysisChoices& choices)
{
    // The parts on hand a form takes live in the parts table (CPartsOnHand);
    // those of a form that takes none are kept here like any value without
    // a control.
    const forms::NetworkForm& form = *forms::FindForm(choices.form);
    const bool takesOwn = forms::Applies(form, *forms::FindParameter(kOwnCapacitorsKey));
    const bool ownCapacitors = takesOwn && !choices.parts.sectionCapacitorsFarad.empty();
    m_base = choices;
    if (takesOwn)
        m_base.parts.sectionCapacitorsFarad.clear();
    if (forms::Applies(form, *forms::FindParameter("stock")))
        m_base.stock.reset();
    {
        const QSignalBlocker quiet(this);
        const auto forms = forms::AllForms();
        for (std::size_t i = 0; i < forms.size(); ++i)
            if (forms[i]->Name() == choices.form)
                m_pTopology->setCurrentIndex(static_cast<int>(i));
        for (const Field& field : m_fields) {
            const forms::Reading reading = forms::Read(*field.parameter, choices);
            if (field.edit != nullptr) {
                field.edit->setText(QString::fromStdString(reading.text));
            } else if (ownCapacitors && field.parameter->key == kCapacitorsKey) {
                field.list->setCurrentIndex(field.list->findText(OwnCapacitorsItem()));
            } else {
                const auto index = std::get<forms::ChoiceIndex>(reading.value).index;
                field.list->setCurrentIndex(static_cast<int>(index));
            }
        }
    }
    m_pTypingPause->stop();
    ApplyTopology();
    Read();
}

} // namespace analysis_window
