// SPDX-License-Identifier: GPL-3.0-or-later
// Comparisons for numeric tables: tolerances are relative, and a failure prints
// both numbers at 17 significant digits so a last-place difference is visible.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace testing_support {

constexpr double kEps = std::numeric_limits<double>::epsilon();

inline std::string Digits17(double x)
{
    std::ostringstream out;
    out.precision(17);
    out << x;
    return out.str();
}

// |actual - expected| <= tolerance * |expected| (or <= tolerance when expected is 0).
inline ::testing::AssertionResult RelativelyClose(double expected, double actual, double tolerance)
{
    const double scale = expected == 0.0 ? 1.0 : std::fabs(expected);
    const double error = std::fabs(actual - expected) / scale;
    if (error <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << Digits17(expected) << ", actual " << Digits17(actual)
           << ", relative error " << Digits17(error) << " > tolerance " << Digits17(tolerance);
}

inline ::testing::AssertionResult AbsolutelyClose(double expected, double actual, double tolerance)
{
    const double error = std::fabs(actual - expected);
    if (error <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << Digits17(expected) << ", actual " << Digits17(actual)
           << ", absolute error " << Digits17(error) << " > tolerance " << Digits17(tolerance);
}

inline ::testing::AssertionResult BitEqual(double expected, double actual)
{
    if (std::isnan(expected) ? std::isnan(actual) : expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << Digits17(expected) << ", actual " << Digits17(actual);
}

} // namespace testing_support
