// The analysis window: the network the user will build, drawn from a design.
#pragma once

#include "AnalysisWindowApi.h"

#include <QWidget>

class QLabel;

class CAnalysisWindow : public QWidget, public IAnalysisWindow
{
    Q_OBJECT

public:
    explicit CAnalysisWindow(QWidget* parent = nullptr);

    QWidget* Window() override { return this; }
    void FollowDesign(const AnalysedDesign& design) override;

    const AnalysedDesign& Design() const { return m_design; }

private:
    AnalysedDesign m_design;
    QLabel* m_pSummary = nullptr;
};
