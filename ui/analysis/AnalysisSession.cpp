// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisSession.h"

#include "BackgroundRuns.h"
#include "Buildable.h"
#include "ProjectFile.h"
#include "Registry.h"
#include "StockTexts.h"
#include "ToleranceRunner.h"
#include "YieldRunner.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <exception>
#include <stdexcept>
#include <utility>

namespace analysis_window {

namespace {

// The choices as a project file writes them: every value under its key, so
// that two sets of choices are the same when their texts are.
std::string ChoicesText(const AnalysisChoices& choices)
{
    return forms::WriteProject({{}, choices, {}}, {});
}

} // namespace

// One accepted change of the choices panel: undone, the values before are
// shown again; redone, those after. Pushed once the change is on screen, so
// its first redo has nothing to do.
class CAnalysisSession::CChoicesStep : public QUndoCommand
{
public:
    CChoicesStep(CAnalysisSession* session, AnalysisChoices before, AnalysisChoices after)
        : m_pSession(session), m_before(std::move(before)), m_after(std::move(after))
    {}

    void undo() override { m_pSession->Restore(m_before); }

    void redo() override
    {
        if (m_pushed)
            m_pSession->Restore(m_after);
        m_pushed = true;
    }

private:
    CAnalysisSession* m_pSession;
    AnalysisChoices m_before;
    AnalysisChoices m_after;
    bool m_pushed = false;
};

CAnalysisSession::CAnalysisSession(std::string separator, QObject* parent)
    : QObject(parent), m_separator(std::move(separator))
{
    m_pTolerance = new CToleranceRunner(this);
    connect(m_pTolerance, &CToleranceRunner::Progress, this, &CAnalysisSession::ToleranceProgress);
    connect(m_pTolerance, &CToleranceRunner::Finished, this,
            &CAnalysisSession::OnToleranceFinished);
    connect(m_pTolerance, &CToleranceRunner::Failed, this, &CAnalysisSession::OnToleranceFailed);
    m_pYield = new CYieldRunner(this);
    connect(m_pYield, &CYieldRunner::Updated, this, &CAnalysisSession::OnYieldUpdated);
    connect(m_pYield, &CYieldRunner::Finished, this, &CAnalysisSession::OnYieldUpdated);
    connect(m_pYield, &CYieldRunner::Failed, this, &CAnalysisSession::OnYieldFailed);
    m_pBest = new CBackgroundRuns(this);
    m_pHistory = new QUndoStack(this);
    // Undoing back to the saved choices leaves the document as saved.
    connect(m_pHistory, &QUndoStack::cleanChanged, this, &CAnalysisSession::UpdateModified);
}

CAnalysisSession::~CAnalysisSession()
{
    m_pTolerance->Stop();
    m_pYield->Stop();
    m_pBest->Stop();
}

void CAnalysisSession::SetDesign(const forms::DesignInput& design)
{
    const bool changed =
        m_haveDesign &&
        (design.sections != m_design.sections || design.lowHz != m_design.lowHz ||
         design.highHz != m_design.highHz || design.capacitanceNf != m_design.capacitanceNf);
    m_design = design;
    m_haveDesign = true;
    if (changed)
        MarkModified();
}

void CAnalysisSession::Analyse(const AnalysisChoices& choices)
{
    m_choices = choices;
    try {
        const forms::NetworkForm* form = forms::FindForm(m_choices.form);
        m_study = form->Run(m_design, m_choices);
        m_form = form;
        m_estimateDb = m_study->ToleranceEstimateDb(TolerancePlanOf(m_choices));
    } catch (const forms::Unbuildable& refusal) {
        StopRuns();
        emit Refused(QString::fromStdString(refusal.Shown()));
        return;
    } catch (const std::exception& error) {
        StopRuns();
        emit Refused(QString::fromUtf8(error.what()));
        return;
    }
    ShowStudy();
}

void CAnalysisSession::TakeStudy(const std::shared_ptr<const forms::FormStudy>& study,
                                 const AnalysisChoices& choices)
{
    m_choices = choices;
    m_study = study;
    m_form = forms::FindForm(m_choices.form);
    m_estimateDb = m_study->ToleranceEstimateDb(TolerancePlanOf(m_choices));
    ShowStudy();
}

void CAnalysisSession::ShowStudy()
{
    // The runs are of the study before until the window starts them anew.
    m_tolerance.reset();
    m_stage = ToleranceStage::Waiting;
    StartBest();
    emit StudyChanged();
}

void CAnalysisSession::StartRuns()
{
    m_tolerance.reset();
    if (!m_form->HasTolerances()) {
        // Nothing of this form varies: there is no tolerance run to start,
        // and no yield study; what an earlier form's runs left goes.
        m_stage = ToleranceStage::Waiting;
        m_pTolerance->Stop();
        emit ToleranceRunning(false);
        m_pYield->Cancel();
        m_yield.reset();
        emit YieldChanged();
        return;
    }
    m_stage = ToleranceStage::Running;
    const analysis::TolerancePlan plan = TolerancePlanOf(m_choices);
    const std::optional<double> targetDb = m_choices.targetDb;
    m_pTolerance->Start(
        [study = m_study, plan, targetDb](const auto& progress, const std::atomic<bool>* cancel) {
            return study->RunTolerance(plan, targetDb, progress, cancel);
        });
    emit ToleranceRunning(true);
    StartYield();
}

void CAnalysisSession::StartYield()
{
    // The run replaced ends by itself at its next block of trials; the
    // interface does not wait for it.
    m_pYield->Cancel();
    m_yield.reset();
    if (m_form && m_choices.targetDb && m_choices.yieldPct) {
        forms::Choices choices = m_choices;
        choices.tolerance = TolerancePlanOf(m_choices);
        m_pYield->Start(
            [form = m_form, design = m_design, choices, study = m_study,
             separator = m_separator](const auto& update, const std::atomic<bool>* cancel) {
                // A refusal reaches the plans tab in Russian, as everywhere else.
                try {
                    return forms::RunYieldStudy(*form, design, choices, study, update, cancel);
                } catch (const forms::Unbuildable& refusal) {
                    throw std::runtime_error(refusal.Shown());
                } catch (const analysis::StockShortfall& shortfall) {
                    throw std::runtime_error(RussianShortfall(shortfall, separator));
                }
            });
    }
    emit YieldChanged();
}

void CAnalysisSession::StopRuns()
{
    m_pTolerance->Stop();
    m_pYield->Stop();
    if (m_stage == ToleranceStage::Running)
        m_stage = ToleranceStage::Waiting;
    emit ToleranceRunning(false);
}

void CAnalysisSession::CancelTolerance()
{
    m_pTolerance->Cancel();
}

bool CAnalysisSession::YieldRunning() const
{
    return m_pYield->IsRunning();
}

bool CAnalysisSession::YieldFinished() const
{
    return m_pYield->LatestFinished();
}

void CAnalysisSession::OnToleranceFinished(const analysis::ToleranceStudy& result)
{
    m_tolerance = result;
    m_stage = result.result.cancelled ? ToleranceStage::Stopped : ToleranceStage::Finished;
    emit ToleranceRunning(false);
    emit ToleranceFinished();
}

void CAnalysisSession::OnToleranceFailed(const QString& reason)
{
    m_stage = ToleranceStage::Waiting;
    emit ToleranceRunning(false);
    emit ToleranceFailed(reason);
}

void CAnalysisSession::OnYieldUpdated(const forms::YieldStudy& study)
{
    m_yield = study;
    emit YieldChanged();
}

void CAnalysisSession::OnYieldFailed(const QString& reason)
{
    // Nothing of the study stays: its rows and curves were of these choices
    // only in part, and those of an earlier run not at all.
    m_yield.reset();
    emit YieldFailed(reason);
}

void CAnalysisSession::StartBest()
{
    // Each value of the series is a study of its own: the search runs off the
    // interface thread, and a change of the design or choices starts it anew.
    m_best.reset();
    m_bestWanted = HasStudy() && forms::WantsBestCapacitor(*m_form, m_choices);
    m_bestSearching = m_bestWanted;
    if (!m_bestWanted) {
        m_pBest->Abandon();
        emit BestChanged();
        return;
    }
    m_pBest->Start([this, form = m_form, design = m_design, choices = m_choices](
                       const CBackgroundRuns::Post&, const std::atomic<bool>* cancel) {
        std::optional<forms::BestCapacitor> best =
            forms::FindBestCapacitor(*form, design, choices, cancel);
        return std::function<void()>([this, best] {
            m_best = best;
            m_bestSearching = false;
            emit BestChanged();
        });
    });
    emit BestChanged();
}

void CAnalysisSession::MarkSaved(const QString& path)
{
    m_projectPath = path;
    emit ProjectPathChanged(path);
    m_changedOutsideHistory = false;
    m_pHistory->setClean();
    UpdateModified();
}

void CAnalysisSession::MarkModified()
{
    m_changedOutsideHistory = true;
    UpdateModified();
}

void CAnalysisSession::UpdateModified()
{
    const bool modified = m_changedOutsideHistory || !m_pHistory->isClean();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

void CAnalysisSession::RecordChoices(const AnalysisChoices& shown)
{
    std::string text = ChoicesText(shown);
    const bool first = !m_recorded.has_value();
    const bool same = !first && *m_recorded == text;
    if (same && !m_restoring)
        return;
    const AnalysisChoices before = std::exchange(m_recordedChoices, shown);
    m_recorded = std::move(text);
    if (first || m_restoring)
        return;
    m_pHistory->push(new CChoicesStep(this, before, shown));
}

void CAnalysisSession::ForgetHistory()
{
    m_pHistory->clear();
    m_recorded.reset();
}

void CAnalysisSession::Restore(const AnalysisChoices& choices)
{
    m_recorded = ChoicesText(choices);
    m_recordedChoices = choices;
    m_restoring = true;
    emit ChoicesRestored(choices);
    m_restoring = false;
}

} // namespace analysis_window
