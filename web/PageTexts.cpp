// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTexts.h"

#include "Catalogue.h"

namespace web {

using catalogue::TrLater;

// The array is static, so the span stays valid after the call, and constexpr, so its ids are fixed
// at build time; callers look up the translations.
std::span<const char* const> PageTexts()
{
    static constexpr const char* kTexts[] = {
        TrLater("Capacitance, nF"),
        TrLater("Suppression, dB"),
        TrLater("Network analysis"),
        TrLater("Network"),
        TrLater("Stock"),
        TrLater("Project"),
        TrLater("Analyse"),
        TrLater("Stop"),
        TrLater("Chart"),
        TrLater("Copy link"),
    };
    return kTexts;
}

} // namespace web
