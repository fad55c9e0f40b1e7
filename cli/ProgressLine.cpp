// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressLine.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

// Formats a share done as text, and rewrites or wipes one line on a terminal. Show and Clear share
// the last text and the width written, both guarded by one mutex; on a stream that is no terminal
// they return before taking it. The destructor clears, so the line goes with its object.
std::string ProgressText(std::string_view what, double fraction)
{
    const double share = fraction >= 0.0 ? std::min(fraction, 1.0) : 0.0; // NaN as none
    const double percent = std::floor(share * 100.0);
    // The clamp leaves three digits at most, so the buffer suffices: 0.999 gives 99, 1.7 gives
    // 100.
    std::array<char, 8> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<int>(percent)).ptr;
    return std::string(what) + ": " + std::string(digits.data(), end) + " %";
}

ProgressLine::ProgressLine(std::FILE* stream)
    : m_stream(stream), m_terminal(stream != nullptr && ::isatty(::fileno(stream)) == 1)
{}

ProgressLine::~ProgressLine()
{
    Clear();
}

void ProgressLine::Show(const std::string& text)
{
    if (!m_terminal)
        return;
    const std::lock_guard lock(m_mutex);
    if (text == m_shown)
        return;
    // Blanks over what a longer line before left beyond the new one.
    const std::size_t pad = m_width > text.size() ? m_width - text.size() : 0;
    std::string line(1, '\r');
    line += text;
    line.append(pad, ' ');
    std::fputs(line.c_str(), m_stream);
    std::fflush(m_stream);
    m_shown = text;
    // Keeps the widest length, not the last: after 20 and then 12 it stays 20, so later padding
    // and Clear cover all 20.
    m_width = std::max(m_width, text.size());
}

void ProgressLine::Clear()
{
    if (!m_terminal)
        return;
    const std::lock_guard lock(m_mutex);
    if (m_width == 0)
        return;
    std::string blank(m_width + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    std::fputs(blank.c_str(), m_stream);
    std::fflush(m_stream);
    m_shown.clear();
    m_width = 0;
}
