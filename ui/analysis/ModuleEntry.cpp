// The entry point the calculator window looks up when it loads this module.
#include "AnalysisWindow.h"

extern "C" Q_DECL_EXPORT IAnalysisWindow* quadrature_create_analysis_window(QWidget* parent)
{
    return new CAnalysisWindow(parent);
}
