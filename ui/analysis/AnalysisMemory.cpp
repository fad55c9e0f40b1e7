// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window remembered between runs: its size and place, and its
// choices as the text of a project file (ProjectFile.h), so that they are
// read back by the same rules as a project; settings a newer or broken
// program left are refused whole and the window starts as new.
#include "AnalysisWindow.h"

#include "ChoicesPanel.h"
#include "DesignLimits.h"
#include "ProjectFile.h"

#include <QSettings>

#include <variant>

using namespace analysis_window;

namespace {

const QString kGeometryKey = QStringLiteral("analysisWindow/geometry");
const QString kChoicesKey = QStringLiteral("analysisWindow/choices");

} // namespace

void CAnalysisWindow::RememberIn(const QString& organisation, const QString& application)
{
    m_memory = {organisation, application};
    const QSettings settings(organisation, application);
    restoreGeometry(settings.value(kGeometryKey).toByteArray());
    const std::string text = settings.value(kChoicesKey).toString().toStdString();
    const auto read = forms::ReadProject(text, {});
    if (const auto* project = std::get_if<forms::Project>(&read)) {
        m_pChoices->Show(project->choices);
        Refresh();
    }
}

void CAnalysisWindow::Memorise()
{
    if (m_memory.size() != 2)
        return;
    std::optional<AnalysisChoices> choices = m_pChoices->Read();
    QSettings settings(m_memory[0], m_memory[1]);
    settings.setValue(kGeometryKey, saveGeometry());
    if (!choices)
        return;
    choices->stock.reset();
    choices->parts.sectionCapacitorsFarad.clear();
    // A project holds a design; the one followed, or the calculator's first.
    using namespace design_limits;
    const forms::DesignInput design =
        m_pSession->HasDesign()
            ? m_pSession->Design()
            : forms::DesignInput{static_cast<int>(kDefaultSections), kDefaultLowHz, kDefaultHighHz,
                                 kDefaultCapacitanceNf};
    settings.setValue(kChoicesKey,
                      QString::fromStdString(forms::WriteProject({design, *choices, {}}, {})));
}
