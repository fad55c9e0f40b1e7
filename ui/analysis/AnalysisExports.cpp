// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's exports: the netlist, the BOM and the response of the
// network shown as quadrature-calc writes them, and the chart in view as a
// picture.
#include "AnalysisWindow.h"

#include "ChartImage.h"
#include "ChartView.h"
#include "Exports.h"
#include "MessageBox.h"
#include "PlotSubtitle.h"
#include "SaveDialog.h"

#include <QTabWidget>

#include <exception>

using namespace analysis_window;

namespace {

const QString kCsvFilter = QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)");

} // namespace

void CAnalysisWindow::SaveExport(const QString& title, const QString& suggestedName,
                                 const QString& filter,
                                 const std::function<std::string(const QString& path)>& content)
{
    if (!HaveAnalysis())
        return;
    const QString path = ChooseSaveFile(this, title, suggestedName, filter);
    if (path.isEmpty())
        return;
    try {
        exports::WriteFileAtomically(path.toStdString(), content(path));
    } catch (const std::exception& error) {
        framework::AfxMessageBox(
            QStringLiteral("Не удалось сохранить файл: ") + QString::fromUtf8(error.what()), this);
    }
}

void CAnalysisWindow::ExportNetlist()
{
    SaveExport(
        QStringLiteral("Сохранить список соединений SPICE"), QStringLiteral("quadrature.cir"),
        QStringLiteral("Список соединений SPICE (*.cir *.sp);;Все файлы (*)"),
        [this](const QString&) { return m_pSession->Study()->Netlist().value_or(std::string()); });
}

void CAnalysisWindow::ExportBom()
{
    SaveExport(QStringLiteral("Сохранить спецификацию деталей"),
               QStringLiteral("quadrature-bom.csv"), kCsvFilter, [this](const QString&) {
                   const analysis::TolerancePlan tolerance = TolerancePlanOf(m_pSession->Choices());
                   return m_pSession->Study()->Bom(tolerance).value_or(std::string());
               });
}

void CAnalysisWindow::ExportResponse()
{
    SaveExport(QStringLiteral("Сохранить отклик"), QStringLiteral("quadrature-response.csv"),
               kCsvFilter,
               [this](const QString&) { return exports::ResponseCsv(Shown().response); });
}

void CAnalysisWindow::ExportHeader()
{
    SaveExport(
        QStringLiteral("Сохранить заголовок C"), QStringLiteral("quadrature-digital-pair.h"),
        QStringLiteral("Заголовок C (*.h);;Все файлы (*)"), [this](const QString&) {
            return m_pSession->Study()->File(forms::ExportKind::Header).value_or(std::string());
        });
}

void CAnalysisWindow::ExportCoefficients()
{
    SaveExport(QStringLiteral("Сохранить коэффициенты"),
               QStringLiteral("quadrature-coefficients.csv"), kCsvFilter, [this](const QString&) {
                   return m_pSession->Study()
                       ->File(forms::ExportKind::Coefficients)
                       .value_or(std::string());
               });
}

void CAnalysisWindow::ExportChart()
{
    auto* view = qobject_cast<CChartView*>(m_pTabs->currentWidget());
    if (view == nullptr || !HaveAnalysis())
        return;
    SaveExport(QStringLiteral("Сохранить график"), QStringLiteral("quadrature-chart.png"),
               QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"),
               [this, view](const QString& path) {
                   return ChartImage(
                       *view, path,
                       QString::fromStdString(forms::PlotSubtitle(
                           *m_pSession->Form(), m_pSession->Design(), m_pSession->Choices())));
               });
}
