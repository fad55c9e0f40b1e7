// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's exports: the files of the form shown (FormFiles.h:
// a menu item for each kind any form writes) and the response, as
// quadrature-calc writes them, and the chart in view as a picture.
#include "AnalysisWindow.h"

#include "Catalogue.h"
#include "ChartImage.h"
#include "ChartView.h"
#include "Exports.h"
#include "FormFiles.h"
#include "MeasureTab.h"
#include "MessageBox.h"
#include "PlotSubtitle.h"
#include "Registry.h"
#include "RingMeasurement.h"
#include "SaveDialog.h"
#include "WindowTexts.h"

#include <QMenu>
#include <QTabWidget>

#include <algorithm>
#include <exception>

using namespace analysis_window;

namespace {

// Offers the menu's exports and writes the chosen one to disk. AddFileExports makes the items from
// the files of all forms, EnableFileExports matches them to the form shown, and ExportFile looks
// the key up again in that form. Each export ends in SaveExport, which asks for a path, calls the
// given function for the content and writes it. Without an analysis nothing is asked or written.
QString CsvFilter()
{
    return Tr("CSV table (*.csv);;All files (*)");
}

QString Words(forms::Text text)
{
    return FromText(forms::Say(text));
}

} // namespace

void CAnalysisWindow::AddFileExports(QMenu* menu)
{
    for (const forms::NetworkForm* form : forms::AllForms())
        for (const forms::FileExport& file : form->Files()) {
            // Forms may share a kind of file: a key already met adds no second item, so the item
            // keeps the wording of the first form that has it.
            const bool known =
                std::any_of(m_exportActions.begin(), m_exportActions.end(),
                            [&](const auto& action) { return action.first == file.key; });
            if (known)
                continue;
            // The action keeps this view for as long as the menu lives, not a copy of the text, so
            // the key's characters must outlive the menu.
            const std::string_view key = file.key;
            m_exportActions.emplace_back(
                key, menu->addAction(Words(file.menu), this, [this, key] { ExportFile(key); }));
        }
}

void CAnalysisWindow::EnableFileExports()
{
    for (const auto& [key, action] : m_exportActions)
        action->setEnabled(m_pSession->Form() != nullptr &&
                           forms::FindFile(*m_pSession->Form(), key) != nullptr);
}

void CAnalysisWindow::SaveExport(const QString& title, const QString& suggestedName,
                                 const QString& filter,
                                 const std::function<std::string(const QString& path)>& content)
{
    if (!HaveAnalysis())
        return;
    const QString path = ChooseSaveFile(this, title, suggestedName, filter);
    if (path.isEmpty())
        return;
    // The content is built only once a path is chosen, and before the write begins. An exception
    // from either is reported the same way, and one from the content leaves the file at that path
    // untouched.
    try {
        exports::WriteFileAtomically(path.toStdString(), content(path));
    } catch (const std::exception& error) {
        framework::AfxMessageBox(
            Tr("Could not save the file: %1").arg(QString::fromUtf8(error.what())), this);
    }
}

void CAnalysisWindow::ExportFile(std::string_view key)
{
    if (!HaveAnalysis())
        return;
    // The item carries a key rather than a form's file, because the form shown may have changed
    // since the menu was built.
    const forms::FileExport* file = forms::FindFile(*m_pSession->Form(), key);
    if (file == nullptr)
        return;
    SaveExport(Words(file->saveTitle), QString::fromStdString(std::string(file->fileName)),
               Tr("%1 (%2);;All files (*)")
                   .arg(Words(file->fileType), QString::fromStdString(std::string(file->patterns))),
               [this, file](const QString&) {
                   return file->write(*m_pSession->Study(), TolerancePlanOf(m_pSession->Choices()));
               });
}

void CAnalysisWindow::ExportResponse()
{
    SaveExport(Tr("Save the response"), QStringLiteral("quadrature-response.csv"), CsvFilter(),
               [this](const QString&) { return exports::ResponseCsv(Shown().response); });
}

void CAnalysisWindow::ExportStimulus()
{
    if (!HaveAnalysis() || !m_pMeasureTab->Applies())
        return;
    const int rate = m_pMeasureTab->SampleRate();
    // The signal is made before the save dialog opens, so a band that does not fit is refused
    // without asking for a file name first.
    const std::optional<std::string> wav = StimulusWav(m_pSession->Design(), rate);
    if (!wav) {
        framework::AfxMessageBox(QString::fromStdString(catalogue::Fill(
                                     catalogue::Tr("The band does not fit a test signal at %1 Hz."),
                                     {std::to_string(rate)})),
                                 this);
        return;
    }
    // Capturing wav by reference relies on SaveExport calling the function before it returns.
    SaveExport(QString::fromStdString(std::string(catalogue::Tr("Save the test signal"))),
               QStringLiteral("quadrature-stimulus.wav"),
               QString::fromStdString(std::string(catalogue::Tr("WAV sound"))) +
                   QStringLiteral(" (*.wav)"),
               [&wav](const QString&) { return *wav; });
}

void CAnalysisWindow::ExportChart()
{
    // The cast gives null when the current tab is not a chart, and then there is no picture to
    // save.
    auto* view = qobject_cast<CChartView*>(m_pTabs->currentWidget());
    if (view == nullptr || !HaveAnalysis())
        return;
    // The filter offers two kinds of picture, so ChartImage is given the path chosen; the other
    // exports ignore it.
    SaveExport(Tr("Save the chart"), QStringLiteral("quadrature-chart.png"),
               Tr("PNG image (*.png);;SVG image (*.svg)"), [this, view](const QString& path) {
                   return ChartImage(
                       *view, path,
                       QString::fromStdString(forms::PlotSubtitle(
                           *m_pSession->Form(), m_pSession->Design(), m_pSession->Choices())));
               });
}
