// SPDX-License-Identifier: GPL-3.0-or-later
// The best common capacitor for a source and a load as the window and the
// report say it. Plain text, so that it is tested without widgets.
#pragma once

#include "BestCapacitor.h"

#include <string>
#include <string_view>

namespace analysis_window {

// "Лучший общий конденсатор (E6): 10 нФ, усиление в полосе от −12,6 дБ,
// коэффициент шума до 3,1 дБ".
std::string BestCapacitorText(const forms::BestCapacitor& best, std::string_view separator);

} // namespace analysis_window
