// SPDX-License-Identifier: GPL-3.0-or-later
// Stocks of measured parts for the placement's tests and benchmark: values
// drawn around nominal ones from a fixed seed, by a generator whose output
// the C++ standard fixes (std::mt19937_64), so every platform draws the same.
#pragma once

#include "StockFile.h"

#include <cstdint>
#include <random>
#include <string>

namespace testing_support {

class PartDrawer
{
public:
    explicit PartDrawer(std::uint64_t seed) : m_random(seed) {}

    // A value uniform within +-pct % of nominal.
    double Near(double nominal, double pct)
    {
        const double unit = static_cast<double>(m_random() >> 11) * 0x1.0p-53;
        return nominal * (1.0 + (2.0 * unit - 1.0) * pct / 100.0);
    }

    // count parts of a kind around nominal (ohm or farad) into stock.
    void Add(analysis::Stock& stock, analysis::StockKind kind, double nominal, double pct,
             int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string letter = kind == analysis::StockKind::Resistor ? "r" : "c";
            stock.parts.push_back(
                {letter + std::to_string(stock.parts.size() + 1), kind, Near(nominal, pct)});
        }
    }

    std::uint64_t Next() { return m_random(); }

private:
    std::mt19937_64 m_random;
};

} // namespace testing_support
