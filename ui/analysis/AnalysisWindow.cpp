#include "AnalysisWindow.h"

#include <QLabel>
#include <QVBoxLayout>

CAnalysisWindow::CAnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Анализ сети — Зелтарин"));
    auto* layout = new QVBoxLayout(this);
    m_pSummary = new QLabel(this);
    layout->addWidget(m_pSummary);
}

void CAnalysisWindow::FollowDesign(const AnalysedDesign& design)
{
    m_design = design;
    m_pSummary->setText(QStringLiteral("%1 секций, %2–%3 Гц, %4 нФ")
                            .arg(design.sections)
                            .arg(design.lowHz)
                            .arg(design.highHz)
                            .arg(design.capacitanceNf));
}
