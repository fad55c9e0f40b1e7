// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuantileHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

// Counts values in equal bins and reads quantiles back by walking the counts upwards. Bins live in
// pages that Add and Merge allocate through Page on first use, and a total per page lets Quantile
// skip whole pages. Page totals and the overall count must change together with the bins, or the
// ranks go wrong.
QuantileHistogram::QuantileHistogram(double lowest, double highest, double binWidth, int pageBits)
    : m_lowest(lowest), m_binWidth(binWidth), m_binsPerUnit(1.0 / binWidth), m_pageBits(pageBits),
      m_binsPerPage(std::int64_t{1} << pageBits),
      m_bins(static_cast<std::int64_t>(std::ceil((highest - lowest) / binWidth)))
{
    const auto pages = static_cast<std::size_t>((m_bins + m_binsPerPage - 1) >> pageBits);
    m_pages.resize(pages);
    m_pageCounts.assign(pages, 0);
}

// make_unique zeroes the new array, so a fresh page starts with empty bins.
std::uint32_t* QuantileHistogram::Page(std::size_t page)
{
    if (!m_pages[page])
        m_pages[page] = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(m_binsPerPage));
    return m_pages[page].get();
}

void QuantileHistogram::Add(double value)
{
    const double position = (value - m_lowest) * m_binsPerUnit;
    // The comparison also sends NaN to the first bin.
    std::int64_t bin = 0;
    // The upper limit is compared as a double before the cast, so infinity never reaches the
    // integer conversion.
    if (position >= 1.0)
        bin = position < static_cast<double>(m_bins) ? static_cast<std::int64_t>(position)
                                                     : m_bins - 1;
    // The high bits pick the page, the low bits the slot: with 4 bins per page, bin 6 is slot 2 of
    // page 1.
    const auto page = static_cast<std::size_t>(bin >> m_pageBits);
    ++Page(page)[bin & (m_binsPerPage - 1)];
    ++m_pageCounts[page];
    ++m_count;
}

void QuantileHistogram::Merge(const QuantileHistogram& other)
{
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        if (!other.m_pages[page])
            continue;
        std::uint32_t* bins = Page(page);
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_binsPerPage); ++i)
            bins[i] += other.m_pages[page][i];
        m_pageCounts[page] += other.m_pageCounts[page];
    }
    m_count += other.m_count;
}

double QuantileHistogram::Quantile(double q) const
{
    if (m_count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // For q = 0.1 and 25 values the rank is ceil(2.5) = 3; q = 0 gives rank 1.
    const auto rank = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::ceil(q * static_cast<double>(m_count))), 1, m_count);
    std::int64_t below = 0;
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        // Also steps over unallocated pages: their count is 0 and below is still under rank, so no
        // null page is read.
        if (below + m_pageCounts[page] < rank) {
            below += m_pageCounts[page];
            continue;
        }
        for (int i = 0; i < m_binsPerPage; ++i) {
            below += m_pages[page][static_cast<std::size_t>(i)];
            if (below >= rank) {
                const auto bin =
                    static_cast<double>(static_cast<std::int64_t>(page) * m_binsPerPage + i);
                return m_lowest + (bin + 0.5) * m_binWidth;
            }
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace analysis
