// SPDX-License-Identifier: GPL-3.0-or-later
// The parts the builder has on hand, in the analysis window: a capacitor of
// their own for each section, typed into the parts table's capacitor column
// once "Свои значения" is chosen, and a stock of measured parts read from a
// CSV file and placed into the ring off the interface thread. Both reach the
// analysis as quadrature-calc's --capacitors-nf and --stock do, through the
// table of parameters. The capacitors are typed into the parts model
// (TableModels.h), which judges them. Shown as a row of buttons under the
// parts table, a
// message line for a refused value, and the placement's table under the
// parts table while a stock is placed.
#pragma once

#include "NetworkForm.h"
#include "PartsTable.h"
#include "Summary.h"
#include "TableModels.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace analysis_window {

class CPlacementRunner;

class CPartsOnHand : public QWidget
{
    Q_OBJECT

public:
    // parts: the window's parts model, whose capacitor cells this makes
    // editable; numbers shown with separator as the decimal point.
    CPartsOnHand(CPartsModel* parts, std::string separator, QWidget* parent = nullptr);

    // The texts in the current language, the buttons as they are for the
    // form.
    void Retranslate(const forms::NetworkForm& form);

    // The placement's table and the line saying why a typed capacitor was
    // refused, for the window's layout: each shown only while it has
    // something to say.
    QTableView* PlacementView() const { return m_pPlacementTable; }
    QLabel* MessageLine() const { return m_pMessage; }

    // Adds the parts on hand to the choices read from the panel: while
    // ownChosen, each section's own capacitor (those the shown study's
    // sections had when it was chosen, then as typed), and the stock loaded;
    // each only when the chosen form takes it. The buttons follow the form.
    void Complete(forms::Choices& choices, bool ownChosen, const forms::DesignInput& design,
                  const forms::FormStudy* shown);

    // Runs the analysis of choices, with their stock, off the interface
    // thread, cancelling one under way: Placed follows, or a refusal.
    void Place(const forms::DesignInput& design, const forms::Choices& choices);
    // Cancels the run under way; nothing more is heard of it.
    void StopPlacing();
    bool Placing() const;

    // The study now shown, made with choices: the capacitor cells editable
    // when it has the builder's own capacitors, and the placement's table.
    void Show(const forms::FormStudy& study, const forms::Choices& choices);

    // The summary's rows of a placed stock (none without one).
    std::vector<SummaryRow> SummaryRows(const forms::FormStudy& study) const;

    // The placement's table as shown (no rows without a placed stock).
    const TextTable& PlacementTable() const { return m_pPlacement->Text(); }

    // The stock in use, and the one being placed for the first time.
    bool HasStock() const { return m_stock != nullptr || m_candidate != nullptr; }

    // "Загрузить запас...": asks for a file (OpenDialog.h), reads it as
    // --stock does and places it; a refused file is said in a message box
    // and changes nothing, and so is a stock that cannot fill the ring.
    void LoadStock();
    // "Без запаса": back to the fitted parts.
    void DropStock();

    // A project's parts on hand in place of those shown, where its form takes
    // them: its own section capacitors and its stock, read from stockPath
    // and placed by the next analysis.
    void Take(const forms::Choices& choices, std::string stockPath);
    // The file the stock in use (or a project's, its form taking none) was
    // read from; "" for none.
    const std::string& StockPath() const { return m_stockPath; }

signals:
    // A capacitor was typed and accepted, or the stock loaded or dropped: the
    // analysis is to be run again.
    void Changed();
    // The analysis of choices with the stock placed.
    void Placed(const std::shared_ptr<const forms::FormStudy>& study,
                const forms::Choices& choices);
    // The analysis with the stock in use could not be made after a change.
    void Refused(const QString& reason);
    // Why a typed capacitor was refused ("" once none is).
    void MessageShown(const QString& message);

private:
    void OnCapacitorJudged(int row, std::optional<double> nf, const QString& message);
    void OnPlaced(const std::shared_ptr<const forms::FormStudy>& study);
    void OnFailed(const std::exception_ptr& error);
    void ShowPlacing(bool placing);
    void ShowMessage(const std::string& message);
    void EnableFor(const forms::NetworkForm& form);
    const std::shared_ptr<const analysis::Stock>& StockInUse() const;

    std::string m_separator;
    CPartsModel* m_pParts = nullptr;
    CPlacementModel* m_pPlacement = nullptr;
    QTableView* m_pPlacementTable = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pLoad = nullptr;
    QPushButton* m_pDrop = nullptr;
    QLabel* m_pPlacingCaption = nullptr;
    QProgressBar* m_pPlacing = nullptr;
    CPlacementRunner* m_pRunner = nullptr;

    bool m_ownActive = false;
    std::vector<double> m_ownNf;                    // a section's own capacitor, in design order
    std::shared_ptr<const analysis::Stock> m_stock; // placed before
    std::shared_ptr<const analysis::Stock> m_candidate; // loaded, its first placement running
    std::string m_stockPath;                            // where m_stock was read from
    std::string m_candidatePath;                        // and m_candidate
    bool m_stockTaken = false;                          // the chosen form takes a stock
    forms::Choices m_placing;                           // the choices being placed
};

} // namespace analysis_window
