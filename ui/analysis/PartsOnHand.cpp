// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsOnHand.h"

#include "Buildable.h"
#include "FieldRules.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "Parameters.h"
#include "PlacementRunner.h"
#include "ProjectFile.h"
#include "Registry.h"
#include "StockTexts.h"
#include "WindowTexts.h"
#include "polyphase/Placement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <utility>

namespace analysis_window {

namespace {

// Holds the builder's own section capacitors and a loaded stock, adds them to the choices of an
// analysis, and runs that analysis in the background. Complete fills in the choices, Place starts
// the run, and OnPlaced or OnFailed ends it. A newly loaded stock waits in m_candidate and moves
// to m_stock only after a run with it succeeds, so a failure falls back to the previous one. Typed
// capacitors arrive from the parts model through OnCapacitorJudged, and Changed asks the window
// for a new run.
constexpr int kRowPadding = 6;

const forms::Parameter& ParameterOf(std::string_view key)
{
    return *forms::FindParameter(key);
}

// A value as if typed: what the field rules write of it, read back, so that
// a starting value is the one quadrature-calc would be given.
double AsTyped(double value)
{
    return field_rules::ReadDouble(field_rules::WriteDouble(value)).value_or(value);
}

// The capacitors (nF) the study's sections have, in design order; empty when
// it has not sections of its own.
std::vector<double> CapacitorsOf(const forms::FormStudy* study, int sections)
{
    std::vector<double> nf;
    if (study == nullptr)
        return nf;
    const forms::PartsTable& parts = study->Parts();
    if (parts.rows.size() != static_cast<std::size_t>(sections))
        return nf;
    for (std::size_t column = 0; column < parts.columns.size(); ++column)
        if (parts.columns[column].quantity == forms::Quantity::Capacitor)
            for (const std::vector<forms::Cell>& row : parts.rows)
                if (row[column].number)
                    nf.push_back(AsTyped(*row[column].number));
    // A blank cell or a second capacitor column makes the count differ from sections, and such a
    // list could not be matched to the sections by index. For four sections, three numbers or
    // eight give an empty list, which Complete then fills with the design's capacitor.
    if (nf.size() != static_cast<std::size_t>(sections))
        nf.clear();
    return nf;
}

QString WhyNot(const forms::NetworkForm& form, std::string_view key)
{
    return QString::fromStdString(forms::WhyNotText(form, key));
}

// The refusal of an analysis with a stock, in Russian.
QString RussianFailure(const std::exception_ptr& error, std::string_view separator)
{
    // Rethrowing is how the type behind an exception_ptr is found. The handler for std::exception
    // stands last, so that a refusal with wording of its own is not reduced to its what() text.
    try {
        std::rethrow_exception(error);
    } catch (const analysis::StockShortfall& shortfall) {
        return QString::fromStdString(RussianShortfall(shortfall, separator));
    } catch (const forms::Unbuildable& refusal) {
        return QString::fromStdString(refusal.Shown());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    }
}

} // namespace

CPartsOnHand::CPartsOnHand(CPartsModel* parts, std::string separator, QWidget* parent)
    : QWidget(parent), m_separator(std::move(separator)), m_pParts(parts)
{
    m_pRunner = new CPlacementRunner(this);
    connect(m_pRunner, &CPlacementRunner::Finished, this, &CPartsOnHand::OnPlaced);
    connect(m_pRunner, &CPlacementRunner::Failed, this, &CPartsOnHand::OnFailed);

    connect(m_pParts, &CPartsModel::CapacitorJudged, this, &CPartsOnHand::OnCapacitorJudged);

    m_pPlacement = new CPlacementModel(m_separator, this);
    m_pPlacementTable = new QTableView(parent);
    m_pPlacementTable->setModel(m_pPlacement);
    connect(m_pPlacement, &QAbstractItemModel::modelReset, m_pPlacementTable,
            &QTableView::resizeColumnsToContents);
    m_pPlacementTable->setObjectName(QStringLiteral("placement"));
    m_pPlacementTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPlacementTable->verticalHeader()->setVisible(false);
    m_pPlacementTable->setTabKeyNavigation(false);
    m_pPlacementTable->verticalHeader()->setDefaultSectionSize(
        m_pPlacementTable->fontMetrics().height() + kRowPadding);
    m_pPlacementTable->setVisible(false);

    m_pMessage = new QLabel(parent);
    m_pMessage->setObjectName(QStringLiteral("capacitorMessage"));
    m_pMessage->setWordWrap(true);
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_pMessage->setVisible(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_pLoad = new QPushButton(this);
    m_pLoad->setObjectName(QStringLiteral("loadStock"));
    connect(m_pLoad, &QPushButton::clicked, this, &CPartsOnHand::LoadStock);
    row->addWidget(m_pLoad);
    m_pDrop = new QPushButton(this);
    m_pDrop->setObjectName(QStringLiteral("dropStock"));
    connect(m_pDrop, &QPushButton::clicked, this, &CPartsOnHand::DropStock);
    row->addWidget(m_pDrop);
    m_pPlacingCaption = new QLabel(this);
    row->addWidget(m_pPlacingCaption);
    m_pPlacing = new QProgressBar(this);
    m_pPlacing->setObjectName(QStringLiteral("placementProgress"));
    m_pPlacing->setRange(0, 0); // busy: the search cannot tell how far it has come
    row->addWidget(m_pPlacing, 1);
    row->addStretch();

    ShowPlacing(false);
    // Gives the buttons their texts and state for the default form, once the widgets it writes to
    // exist.
    Retranslate(*forms::FindForm(forms::Choices{}.form));
}

void CPartsOnHand::Retranslate(const forms::NetworkForm& form)
{
    m_pPlacementTable->setAccessibleName(Tr("Placement of the stock"));
    m_pLoad->setText(Tr("Load a &stock..."));
    m_pDrop->setText(Tr("&Without stock"));
    m_pDrop->setToolTip(Tr("Go back to the parts chosen"));
    m_pPlacingCaption->setText(Tr("Placing the stock…"));
    m_pPlacing->setAccessibleName(Tr("Placement of the stock"));
    EnableFor(form);
}

void CPartsOnHand::EnableFor(const forms::NetworkForm& form)
{
    m_stockTaken = forms::Applies(form, ParameterOf("stock"));
    m_pLoad->setEnabled(m_stockTaken);
    m_pLoad->setToolTip(m_stockTaken ? Tr("Parts with measured values from a CSV file "
                                          "(id,kind,value), placed in the network")
                                     : WhyNot(form, "stock"));
    m_pDrop->setEnabled(m_stockTaken && HasStock());
}

const std::shared_ptr<const analysis::Stock>& CPartsOnHand::StockInUse() const
{
    // A stock on its first placement takes precedence, while m_stock stays untouched to fall back
    // on.
    return m_candidate ? m_candidate : m_stock;
}

void CPartsOnHand::Complete(forms::Choices& choices, bool ownChosen,
                            const forms::DesignInput& design, const forms::FormStudy* shown)
{
    const forms::NetworkForm& form = *forms::FindForm(choices.form);
    EnableFor(form);
    const forms::Parameter& own = ParameterOf("capacitors-nf");
    // Leaving the own values forgets them, so choosing them again starts from the study shown at
    // that time.
    if (!ownChosen) {
        m_ownActive = false;
        m_ownNf.clear();
        ShowMessage({});
        if (forms::Applies(form, own))
            choices.parts.sectionCapacitorsFarad.clear();
    } else {
        // Read only on the call that switches to own values; on later calls it would overwrite
        // what was typed. The resize below follows the section count: going from four to six keeps
        // the four and appends two copies of the design's capacitor, and going back to four drops
        // the last two.
        if (!m_ownActive)
            m_ownNf = CapacitorsOf(shown, design.sections);
        m_ownActive = true;
        // Sections added to the design start from its capacitor.
        m_ownNf.resize(static_cast<std::size_t>(design.sections), AsTyped(design.capacitanceNf));
        if (forms::Applies(form, own))
            own.apply(choices, m_ownNf);
    }
    // For a form that takes no stock, the loaded one is left out of the choices but stays held
    // here for a later form.
    if (m_stockTaken)
        choices.stock = StockInUse();
}

void CPartsOnHand::Place(const forms::DesignInput& design, const forms::Choices& choices)
{
    // Kept until the run ends: OnPlaced sends these choices along with the study, and OnFailed
    // reads their form.
    m_placing = choices;
    const forms::NetworkForm* form = forms::FindForm(choices.form);
    // Design and choices are captured by value because the run goes on after this function
    // returns. The cancel flag is handed on so that the form can stop early.
    m_pRunner->Start([form, design, choices](const std::atomic<bool>& cancel) {
        return form->RunCancellable(design, choices, cancel);
    });
    ShowPlacing(true);
}

void CPartsOnHand::StopPlacing()
{
    // The progress bar is hidden here because a cancelled run is not reported back through
    // OnPlaced or OnFailed.
    m_pRunner->Cancel();
    ShowPlacing(false);
}

bool CPartsOnHand::Placing() const
{
    return m_pRunner->IsRunning();
}

void CPartsOnHand::OnPlaced(const std::shared_ptr<const forms::FormStudy>& study)
{
    ShowPlacing(false);
    // This run was the candidate's first placement, so the candidate now replaces the former stock
    // together with its path.
    if (m_candidate) {
        m_stock = std::move(m_candidate);
        m_stockPath = m_candidatePath;
    }
    m_candidate.reset();
    EnableFor(*forms::FindForm(m_placing.form));
    emit Placed(study, m_placing);
}

void CPartsOnHand::OnFailed(const std::exception_ptr& error)
{
    ShowPlacing(false);
    const QString reason = RussianFailure(error, m_separator);
    if (m_candidate) {
        // A stock just loaded that cannot be placed is refused whole: the
        // analysis goes back to what it was before.
        m_candidate.reset();
        EnableFor(*forms::FindForm(m_placing.form));
        framework::AfxMessageBox(Tr("The stock is not placed. %1").arg(reason), window());
        emit Changed();
        return;
    }
    // Without a candidate the run used a stock placed earlier or none, so what is held stays and
    // only the reason is passed on.
    emit Refused(reason);
}

void CPartsOnHand::ShowPlacing(bool placing)
{
    m_pPlacingCaption->setVisible(placing);
    m_pPlacing->setVisible(placing);
}

void CPartsOnHand::ShowMessage(const std::string& message)
{
    const QString text = QString::fromStdString(message);
    m_pMessage->setText(text);
    m_pMessage->setVisible(!text.isEmpty());
    emit MessageShown(text);
}

void CPartsOnHand::Show(const forms::FormStudy& study, const forms::Choices& choices)
{
    // The parts model must already hold this study, as its column and row count are read here.
    // Rows and own values have to agree in number because OnCapacitorJudged uses the model's row
    // directly as an index into m_ownNf.
    const bool editable = m_ownActive && !choices.parts.sectionCapacitorsFarad.empty() &&
                          m_pParts->CapacitorColumn() >= 0 &&
                          static_cast<std::size_t>(m_pParts->rowCount()) == m_ownNf.size();
    m_pParts->TypeCapacitors(editable ? m_ownNf : std::vector<double>());

    const forms::PlacementRows* placement = study.Placement();
    m_pPlacement->Show(placement);
    m_pPlacementTable->setVisible(placement != nullptr);
}

std::vector<SummaryRow> CPartsOnHand::SummaryRows(const forms::FormStudy& study) const
{
    const forms::PlacementRows* placement = study.Placement();
    if (placement == nullptr)
        return {};
    return PlacementSummaryRows(*placement, study.Shown().built.db, m_separator);
}

void CPartsOnHand::OnCapacitorJudged(int row, std::optional<double> nf, const QString& message)
{
    if (!m_ownActive || row < 0 || static_cast<std::size_t>(row) >= m_ownNf.size())
        return;
    ShowMessage(message.toStdString());
    // The message is shown before this test, so retyping the value already held, say 4,7 over 4,7,
    // still clears an earlier refusal but asks for no new run. A judgement without a number leaves
    // m_ownNf as it was.
    if (!nf || *nf == m_ownNf[static_cast<std::size_t>(row)])
        return;
    m_ownNf[static_cast<std::size_t>(row)] = *nf;
    emit Changed();
}

void CPartsOnHand::LoadStock()
{
    const QString path = ChooseOpenFile(window(), Tr("Load a stock of parts"),
                                        Tr("CSV table (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    const forms::Judgement judged = forms::Judge(ParameterOf("stock"), path.toStdString());
    if (judged.problem != forms::Problem::None) {
        framework::AfxMessageBox(QString::fromStdString(RussianStockRefusal(judged)), window());
        return;
    }
    // m_stock and m_stockPath are left alone until OnPlaced, so a second file that cannot be
    // placed brings the first one back.
    m_candidate = std::get<std::shared_ptr<const analysis::Stock>>(judged.value);
    m_candidatePath = path.toStdString();
    m_pDrop->setEnabled(m_stockTaken);
    emit Changed();
}

void CPartsOnHand::Take(const forms::Choices& choices, std::string stockPath)
{
    // Comes first, so that the end of a run for the former choices cannot be taken for the
    // placement of the new stock.
    StopPlacing();
    const forms::NetworkForm& form = *forms::FindForm(choices.form);
    m_stock.reset();
    m_stockPath = choices.stock ? std::move(stockPath) : std::string();
    // The project's stock enters as a candidate because the next run has yet to place it. With
    // m_stock cleared above, a failed placement leaves no stock in use, not the one held before
    // the project.
    m_candidate = forms::Applies(form, ParameterOf("stock")) ? choices.stock : nullptr;
    m_candidatePath = m_candidate ? m_stockPath : std::string();
    m_pDrop->setEnabled(m_stockTaken && HasStock());
    const auto own = forms::StoredValue(ParameterOf("capacitors-nf"), choices);
    const auto* nf = own ? std::get_if<std::vector<double>>(&*own) : nullptr;
    // Once this is set, the next Complete with own values chosen keeps the project's capacitors
    // and does not read them from the shown study.
    m_ownActive = nf != nullptr && forms::Applies(form, ParameterOf("capacitors-nf"));
    m_ownNf = m_ownActive ? *nf : std::vector<double>();
    ShowMessage({});
}

void CPartsOnHand::DropStock()
{
    m_stock.reset();
    m_candidate.reset();
    m_stockPath.clear();
    m_candidatePath.clear();
    StopPlacing();
    m_pDrop->setEnabled(false);
    emit Changed();
}

} // namespace analysis_window
