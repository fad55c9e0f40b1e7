// SPDX-License-Identifier: GPL-3.0-or-later
// 50-digit arithmetic (Boost.Multiprecision) as the independent reference of
// the maths library's functions, and the error of a double from it in ulps.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>

namespace maths_test {

using Wide = boost::multiprecision::cpp_bin_float_50;

// |actual - exact| in units of the last place of the double nearest exact
// (the spacing of the doubles at |exact|, the subnormals' below them).
inline double UlpError(double actual, const Wide& exact)
{
    const double nearest = exact.convert_to<double>();
    if (nearest == 0.0)
        return actual == 0.0 ? 0.0 : INFINITY;
    const int exponent = std::max(std::ilogb(nearest), -1022);
    const Wide ulp = boost::multiprecision::ldexp(Wide(1), exponent - 52);
    return (boost::multiprecision::abs(Wide(actual) - exact) / ulp).convert_to<double>();
}

} // namespace maths_test
