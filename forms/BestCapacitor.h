// SPDX-License-Identifier: GPL-3.0-or-later
// The common capacitor for a source and a load: with a source resistance or
// a load, the capacitor sets the ring's impedance against them, and so its
// loss. The best is the value of the capacitor series whose network, its
// parts fitted for it with every other choice kept, has the highest lowest
// gain over the band; each value within a decade of the design's capacitor
// is tried.
#pragma once

#include "NetworkForm.h"

#include <atomic>
#include <optional>

namespace forms {

// The series tried when the capacitors are the design's own (no series
// chosen): E6, the values sold everywhere.
inline constexpr analysis::Series kBestCapacitorDefaultSeries = analysis::Series::E6;

struct BestCapacitor
{
    analysis::Series series;
    double capacitanceNf = 0.0;
    double gainMinDb = 0.0;
    double noiseFigureMaxDb = 0.0; // NaN without a source resistance
};

// Whether the form takes a source and a load (and so a best capacitor means
// something).
bool TakesSourceAndLoad(const NetworkForm& form);

// Whether the choices ask for one: a form that takes a source and a load,
// one of them set, one capacitor common to every section (no taper, no
// capacitor of its own for each section, no stock).
bool WantsBestCapacitor(const NetworkForm& form, const Choices& choices);

// The best common capacitor for the design with the choices; none when they
// do not ask for one, or when *cancel is set (checked between the values).
std::optional<BestCapacitor> FindBestCapacitor(const NetworkForm& form, const DesignInput& design,
                                               const Choices& choices,
                                               const std::atomic<bool>* cancel = nullptr);

} // namespace forms
