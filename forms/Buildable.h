// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a design can become a network of real parts whose response a
// double can hold. A form's Run refuses a design that cannot, instead of
// showing figures that are not numbers: quadrature-calc ends with its
// English text (exit 2), the window shows its own sentence, in the
// catalogue's language when the refusal was made.
#pragma once

#include "NetworkForm.h"
#include "PartsFit.h"

#include <span>
#include <stdexcept>
#include <string>

namespace forms {

class Unbuildable : public std::runtime_error
{
public:
    Unbuildable(const std::string& english, std::string shown)
        : std::runtime_error(english), m_shown(std::move(shown))
    {}
    const std::string& Shown() const { return m_shown; }

private:
    std::string m_shown;
};

// Throws Unbuildable when a section frequency or resistance of the design is
// not a finite positive number, or when a series is chosen and the design's
// resistances or capacitor lie outside the range its parts come in
// (StandardSeries.h: 1 Ohm .. 10 MOhm, 1 pF .. 10 uF).
void CheckDesignParts(std::span<const double> sectionHz, std::span<const double> resistanceOhm,
                      double capacitanceFarad, const analysis::PartsRequest& parts);

// Throws Unbuildable when a figure of the study could not be computed: the
// built network's minimum is not finite, or a point of its response or of
// the design's is NaN (an infinite rejection at an exact null is a figure).
void CheckFigures(const Figures& figures);

} // namespace forms
