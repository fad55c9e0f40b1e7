// SPDX-License-Identifier: GPL-3.0-or-later
// A module in the analysis module's place that has no plot functions, as the
// window's module had before it drew plots.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int quadrature_module_without_plots()
{
    return 0;
}
