// SPDX-License-Identifier: GPL-3.0-or-later
// Any Touchstone file: the reader must not crash or invoke undefined
// behaviour; a refusal names a line of the text; accepted points have
// finite, positive, rising frequencies and finite transmissions, no more than
// the limit.
#include "Touchstone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = measure::ReadTouchstone(text);
    if (const auto* error = std::get_if<measure::TouchstoneError>(&read)) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        Check(error->line >= 1 && error->line <= lines + 1);
        return 0;
    }
    const auto& points = std::get<std::vector<measure::TransmissionPoint>>(read);
    Check(!points.empty() && points.size() <= measure::kMaxTouchstonePoints);
    for (std::size_t k = 0; k < points.size(); ++k) {
        Check(std::isfinite(points[k].hz) && points[k].hz > 0.0);
        Check(k == 0 || points[k].hz > points[k - 1].hz);
        Check(std::isfinite(points[k].s21.real()) && std::isfinite(points[k].s21.imag()));
    }
    return 0;
}
