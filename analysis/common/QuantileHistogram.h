// SPDX-License-Identifier: GPL-3.0-or-later
// Quantiles of streams of values in fixed memory. QuantileHistogram: one
// stream, a histogram of fixed bin width over a fixed range, allocated one
// page of bins at a time where values fall. CurveHistograms: many streams at
// once (one per frequency of a sweep), every value counted in coarse bins and,
// inside a few windows per stream, in the fine bins. Memory is bounded by the
// range and the number of streams, never by the number of values, and counts
// merge exactly in any order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace analysis {

// The bin of value among bins of binsPerUnit per unit from lowest, bins in
// all: values below lowest (and NaN) in the first, at or above the end in the
// last.
inline std::int64_t HistogramBin(double value, double lowest, double binsPerUnit, std::int64_t bins)
{
    const double position = (value - lowest) * binsPerUnit;
    // The comparison also sends NaN to the first bin.
    if (!(position >= 1.0))
        return 0;
    return position < static_cast<double>(bins) ? static_cast<std::int64_t>(position) : bins - 1;
}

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

// A run of coarse bins, [first, first + count).
struct CoarseWindow
{
    std::int32_t first = 0;
    std::int32_t count = 0;
};

// Histograms of the same layout as QuantileHistogram's (bins of binWidth over
// [lowest, highest)) for many streams. Every value is counted in its coarse
// bin (finePerCoarse bins wide); the fine bins are counted only inside two
// windows of coarse bins per stream, windowBins coarse bins together, placed
// before the first value. Memory: 4 bytes per coarse bin of the range and
// 4 * windowBins * finePerCoarse bytes per stream, allocated at construction.
// A quantile whose coarse bin lies outside its stream's windows is known to
// that coarse bin only; the caller then places windows on it and counts the
// stream's values again with AddFine.
class CurveHistograms
{
public:
    CurveHistograms(std::size_t streams, double lowest, double highest, double binWidth,
                    int finePerCoarse, int windowBins);

    std::size_t Streams() const { return m_streams; }
    int WindowBins() const { return m_windowBins; }
    std::int32_t CoarseBins() const { return m_coarseBins; }

    // The fine bin of value (HistogramBin) and the coarse bin holding a fine bin.
    std::uint32_t Bin(double value) const
    {
        return static_cast<std::uint32_t>(HistogramBin(value, m_lowest, m_binsPerUnit, m_bins));
    }
    std::int32_t CoarseOf(std::uint32_t bin) const
    {
        return static_cast<std::int32_t>(bin / static_cast<std::uint32_t>(m_finePerCoarse));
    }

    // Places stream's windows (together at most WindowBins() coarse bins, not
    // overlapping, inside the range) and clears its fine counts.
    void SetWindows(std::size_t stream, CoarseWindow first, CoarseWindow second);

    // Counts fine bin bin of stream: in its coarse bin, and in the fine bin
    // when a window holds it.
    void Add(std::size_t stream, std::uint32_t bin)
    {
        const std::int32_t coarse = CoarseOf(bin);
        ++m_coarse[stream * static_cast<std::size_t>(m_coarseBins) +
                   static_cast<std::size_t>(coarse)];
        AddFine(stream, bin);
    }

    // Counts fine bin bin of stream in the fine bins only, when a window holds it.
    void AddFine(std::size_t stream, std::uint32_t bin)
    {
        const int slot = Slot(stream, CoarseOf(bin));
        if (slot >= 0)
            ++m_fine[(stream * static_cast<std::size_t>(m_windowBins) +
                      static_cast<std::size_t>(slot)) *
                         static_cast<std::size_t>(m_finePerCoarse) +
                     bin % static_cast<std::uint32_t>(m_finePerCoarse)];
    }

    // The nearest-rank q-quantile of stream (as QuantileHistogram::Quantile),
    // or NaN when empty. fine is false when the coarse bin holding it lies
    // outside the windows: value is then that coarse bin's centre.
    struct Located
    {
        double value;
        bool fine;
        std::int32_t coarse;
    };
    Located Quantile(std::size_t stream, double q) const;

private:
    std::size_t m_streams;
    double m_lowest;
    double m_binWidth;
    double m_binsPerUnit;
    std::int64_t m_bins;
    int m_finePerCoarse;
    std::int32_t m_coarseBins;
    int m_windowBins;
    std::vector<std::uint32_t> m_coarse; // [stream][coarse bin]
    std::vector<std::uint32_t> m_fine;   // [stream][window slot][fine bin in coarse]
    std::vector<CoarseWindow> m_windows; // [stream][2]

    // The window slot of coarse bin coarse in stream, or -1.
    int Slot(std::size_t stream, std::int32_t coarse) const
    {
        const CoarseWindow& a = m_windows[2 * stream];
        const CoarseWindow& b = m_windows[2 * stream + 1];
        if (static_cast<std::uint32_t>(coarse - a.first) < static_cast<std::uint32_t>(a.count))
            return coarse - a.first;
        if (static_cast<std::uint32_t>(coarse - b.first) < static_cast<std::uint32_t>(b.count))
            return a.count + coarse - b.first;
        return -1;
    }
};

} // namespace analysis
