// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's document: the design followed, the choices and the
// study made of them, the tolerance and yield runs of that study and the best
// common capacitor, the project the document was opened from or saved to and
// whether it changed since, and the history of the choices for undo. It says
// what changed with its signals; the window's charts, tables and summary
// follow them. The window decides when the runs start (only while it is
// shown); the session keeps them to the study they belong to.
#pragma once

#include "AnalysisChoices.h"
#include "BestCapacitor.h"
#include "NetworkForm.h"
#include "Summary.h"
#include "YieldStudy.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QUndoStack;

namespace analysis_window {

class CBackgroundRuns;
class CToleranceRunner;
class CYieldRunner;

class CAnalysisSession : public QObject
{
    Q_OBJECT

public:
    // separator: the user's decimal separator, for the reasons said in Russian.
    explicit CAnalysisSession(std::string separator, QObject* parent = nullptr);
    ~CAnalysisSession() override;

    // The design followed; none before the first.
    bool HasDesign() const { return m_haveDesign; }
    const forms::DesignInput& Design() const { return m_design; }
    // Follows design; a design other than the one followed changes the
    // document (the first one is where it starts).
    void SetDesign(const forms::DesignInput& design);

    // The study shown, the form and the choices it was made with (none before
    // the first accepted analysis), and its quick tolerance estimate.
    bool HasStudy() const { return m_study != nullptr; }
    const forms::NetworkForm* Form() const { return m_form; }
    const std::shared_ptr<const forms::FormStudy>& Study() const { return m_study; }
    const AnalysisChoices& Choices() const { return m_choices; }
    std::optional<double> EstimateDb() const { return m_estimateDb; }
    // The study of the design in the form choices ask for, made on this
    // thread: StudyChanged follows, or Refused with the reason in Russian
    // (the runs of the study shown then stop, and it stays).
    void Analyse(const AnalysisChoices& choices);
    // A study made elsewhere (a stock placed off the interface thread).
    void TakeStudy(const std::shared_ptr<const forms::FormStudy>& study,
                   const AnalysisChoices& choices);

    // The tolerance run of the study shown and where it stands.
    ToleranceStage Stage() const { return m_stage; }
    const std::optional<analysis::ToleranceStudy>& Tolerance() const { return m_tolerance; }
    // Starts the tolerance run and the yield study of the study shown, in
    // place of any under way; a form whose parts do not vary has neither.
    void StartRuns();
    // Stops both at once; a tolerance run under way goes back to waiting.
    void StopRuns();
    // "Остановить": the tolerance run ends at its next block of trials, with
    // the trials done so far.
    void CancelTolerance();

    // The yield study of the target at the yield goal, as far as it has come
    // (none without a goal); whether it is still running, and whether the
    // latest one ran to its end.
    const std::optional<forms::YieldStudy>& Yield() const { return m_yield; }
    bool YieldRunning() const;
    bool YieldFinished() const;

    // The best common capacitor for the source and the load: wanted when the
    // choices set either and the study's capacitors are the design's;
    // searched off the interface thread after each study.
    bool BestWanted() const { return m_bestWanted; }
    bool BestSearching() const { return m_bestSearching; }
    const std::optional<forms::BestCapacitor>& Best() const { return m_best; }

    // The project file the document was opened from or last saved to ("" for
    // none), and whether it differs since: a change outside the history, or
    // choices other than the saved ones (undoing back to them is unchanged).
    const QString& ProjectPath() const { return m_projectPath; }
    bool IsModified() const { return m_modified; }
    // The document was written to path, or read from it: unchanged since.
    void MarkSaved(const QString& path);
    // Something outside the choices panel changed the document (a part on
    // hand typed, a stock loaded or dropped).
    void MarkModified();

    // The history of the choices panel's values, for Undo and Redo. Record
    // takes the values each accepted change shows: the first after Forget is
    // where the history starts, each one different from the last a step.
    // Undoing or redoing a step changes the document and asks for the values
    // to be shown again (ChoicesRestored).
    QUndoStack* History() const { return m_pHistory; }
    void RecordChoices(const AnalysisChoices& shown);
    void ForgetHistory();

signals:
    void StudyChanged();
    void Refused(const QString& reason);
    // The tolerance run started (true) or ended, stopped or failed (false).
    void ToleranceRunning(bool running);
    void ToleranceProgress(double fraction);
    // A tolerance run's result (finished or cancelled part-way).
    void ToleranceFinished();
    void ToleranceFailed(const QString& reason);
    // The yield study started, grew, ended or went.
    void YieldChanged();
    void YieldFailed(const QString& reason);
    void BestChanged();
    void ModifiedChanged(bool modified);
    void ProjectPathChanged(const QString& path);
    // An undo or redo: the choices panel is to show these values, and the
    // analysis to follow them.
    void ChoicesRestored(const AnalysisChoices& choices);

private:
    class CChoicesStep;

    void UpdateModified();
    void Restore(const AnalysisChoices& choices);
    void ShowStudy();
    void StartYield();
    void StartBest();
    void OnToleranceFinished(const analysis::ToleranceStudy& result);
    void OnToleranceFailed(const QString& reason);
    void OnYieldUpdated(const forms::YieldStudy& study);
    void OnYieldFailed(const QString& reason);

    std::string m_separator;
    forms::DesignInput m_design;
    bool m_haveDesign = false;
    AnalysisChoices m_choices;
    const forms::NetworkForm* m_form = nullptr;
    std::shared_ptr<const forms::FormStudy> m_study;
    std::optional<double> m_estimateDb;
    ToleranceStage m_stage = ToleranceStage::Waiting;
    std::optional<analysis::ToleranceStudy> m_tolerance;
    std::optional<forms::YieldStudy> m_yield;
    bool m_bestWanted = false;
    bool m_bestSearching = false;
    std::optional<forms::BestCapacitor> m_best;
    QString m_projectPath;
    bool m_modified = false;
    bool m_changedOutsideHistory = false;  // since the last save or open
    std::optional<std::string> m_recorded; // the choices last recorded, as project text
    AnalysisChoices m_recordedChoices;
    bool m_restoring = false; // an undo or redo is being shown

    CToleranceRunner* m_pTolerance = nullptr;
    CYieldRunner* m_pYield = nullptr;
    CBackgroundRuns* m_pBest = nullptr;
    QUndoStack* m_pHistory = nullptr;
};

} // namespace analysis_window
