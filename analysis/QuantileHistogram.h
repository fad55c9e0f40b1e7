// SPDX-License-Identifier: GPL-3.0-or-later
// Quantiles of a stream of values in fixed memory: a histogram of fixed bin
// width over a fixed range, allocated one page of bins at a time where values
// fall. Memory is bounded by the range, never by the number of values, and
// counts merge exactly in any order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace analysis {

class QuantileHistogram
{
public:
    // Bins of width binWidth covering [lowest, highest), in pages of
    // 2^pageBits bins. Values below lowest (and NaN) count in the first bin,
    // values at or above highest in the last.
    QuantileHistogram(double lowest, double highest, double binWidth, int pageBits);

    void Add(double value);

    // Adds other's counts; both must have been built with the same layout.
    void Merge(const QuantileHistogram& other);

    std::int64_t Count() const { return m_count; }

    // The nearest-rank q-quantile: the centre of the bin holding the
    // ceil(q n)-th smallest value (at least the first). Its error is at most
    // half a bin width for values inside the range. NaN when empty.
    double Quantile(double q) const;

private:
    double m_lowest;
    double m_binWidth;
    double m_binsPerUnit;
    int m_pageBits;
    std::int64_t m_binsPerPage;
    std::int64_t m_bins;
    std::int64_t m_count = 0;
    std::vector<std::unique_ptr<std::uint32_t[]>> m_pages;
    std::vector<std::int64_t> m_pageCounts;

    std::uint32_t* Page(std::size_t page);
};

} // namespace analysis
