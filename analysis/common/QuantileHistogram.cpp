// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuantileHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

// Counts values in equal bins and finds a quantile by adding up counts from the lowest bin until
// the wanted rank is reached. The paged histogram keeps a total per page beside the bins, so a
// search steps over whole pages before looking inside one. The many-stream histogram finds the
// coarse bin first, then refines the answer from fine counts if a window covers that bin, so
// windows must be placed before the values they are to resolve are counted.
QuantileHistogram::QuantileHistogram(double lowest, double highest, double binWidth, int pageBits)
    : m_lowest(lowest), m_binWidth(binWidth), m_binsPerUnit(1.0 / binWidth), m_pageBits(pageBits),
      m_binsPerPage(std::int64_t{1} << pageBits),
      m_bins(static_cast<std::int64_t>(std::ceil((highest - lowest) / binWidth)))
{
    // Rounds up so a partly used last page still exists: 1000 bins in pages of 256 need 4 pages.
    const auto pages = static_cast<std::size_t>((m_bins + m_binsPerPage - 1) >> pageBits);
    m_pages.resize(pages);
    m_pageCounts.assign(pages, 0);
}

std::uint32_t* QuantileHistogram::Page(std::size_t page)
{
    // make_unique zeroes the array, so a new page starts with empty bins.
    if (!m_pages[page])
        m_pages[page] = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(m_binsPerPage));
    return m_pages[page].get();
}

void QuantileHistogram::Add(double value)
{
    const std::int64_t bin = HistogramBin(value, m_lowest, m_binsPerUnit, m_bins);
    const auto page = static_cast<std::size_t>(bin >> m_pageBits);
    // The mask gives the offset because a page holds a power of two bins: with 256 per page, bin
    // 700 is offset 188 of page 2.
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
        // Quantile trusts the page totals to skip pages, so they must grow together with the bins.
        m_pageCounts[page] += other.m_pageCounts[page];
    }
    m_count += other.m_count;
}

double QuantileHistogram::Quantile(double q) const
{
    if (m_count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const auto rank = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::ceil(q * static_cast<double>(m_count))), 1, m_count);
    std::int64_t below = 0;
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        // An unallocated page has a total of 0 and below is still short of rank here, so such a
        // page is skipped before its null pointer could be read.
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

CurveHistograms::CurveHistograms(std::size_t streams, double lowest, double highest,
                                 double binWidth, int finePerCoarse, int windowBins)
    : m_streams(streams), m_lowest(lowest), m_binWidth(binWidth), m_binsPerUnit(1.0 / binWidth),
      m_bins(static_cast<std::int64_t>(std::ceil((highest - lowest) / binWidth))),
      m_finePerCoarse(finePerCoarse),
      m_coarseBins(static_cast<std::int32_t>((m_bins + finePerCoarse - 1) / finePerCoarse)),
      m_windowBins(std::min(windowBins, static_cast<int>(m_coarseBins))),
      m_coarse(streams * static_cast<std::size_t>(m_coarseBins)),
      m_fine(streams * static_cast<std::size_t>(m_windowBins) *
             static_cast<std::size_t>(finePerCoarse)),
      m_windows(2 * streams)
{}

// Fine counts are stored by window slot, so counts left from earlier windows would be read as
// other bins. The coarse counts stay, which is why a recount must use AddFine: Add would count
// each value twice in the coarse bins.
void CurveHistograms::SetWindows(std::size_t stream, CoarseWindow first, CoarseWindow second)
{
    m_windows[2 * stream] = first;
    m_windows[2 * stream + 1] = second;
    const auto size =
        static_cast<std::size_t>(m_windowBins) * static_cast<std::size_t>(m_finePerCoarse);
    std::fill_n(m_fine.begin() + static_cast<std::ptrdiff_t>(stream * size), size, 0u);
}

CurveHistograms::Located CurveHistograms::Quantile(std::size_t stream, double q) const
{
    const std::uint32_t* coarse = &m_coarse[stream * static_cast<std::size_t>(m_coarseBins)];
    std::int64_t count = 0;
    for (std::int32_t c = 0; c < m_coarseBins; ++c)
        count += coarse[c];
    if (count == 0)
        return {std::numeric_limits<double>::quiet_NaN(), true, 0};
    const auto rank = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::ceil(q * static_cast<double>(count))), 1, count);
    std::int64_t below = 0;
    std::int32_t c = 0;
    // Needs no bounds check: rank is at most the sum of these same coarse counts.
    while (below + coarse[c] < rank)
        below += coarse[c++];
    const int slot = Slot(stream, c);
    const std::int64_t firstBin = std::int64_t{c} * m_finePerCoarse;
    if (slot < 0) {
        // The last coarse bin may reach past the range, so its centre is taken over the part
        // inside: with 10 bins in groups of 4, the third group starts at 8 and its centre is 9,
        // not 10.
        const double centre = std::min(static_cast<double>(firstBin) + 0.5 * m_finePerCoarse,
                                       0.5 * static_cast<double>(firstBin + m_bins));
        return {m_lowest + centre * m_binWidth, false, c};
    }
    const std::uint32_t* fine =
        &m_fine[(stream * static_cast<std::size_t>(m_windowBins) + static_cast<std::size_t>(slot)) *
                static_cast<std::size_t>(m_finePerCoarse)];
    // below already holds the coarse bins under this one, so the fine counts continue towards the
    // same rank.
    for (int i = 0; i < m_finePerCoarse; ++i) {
        below += fine[i];
        if (below >= rank)
            return {m_lowest + (static_cast<double>(firstBin + i) + 0.5) * m_binWidth, true, c};
    }
    // The fine counts fall short of the coarse one: they were not all counted.
    return {m_lowest + (static_cast<double>(firstBin) + 0.5 * m_finePerCoarse) * m_binWidth, false,
            c};
}

} // namespace analysis
