// SPDX-License-Identifier: GPL-3.0-or-later
// A line on standard error that tells how far a long run has come (the
// placement of a stock, the Monte Carlo, the yield study): written only when
// the stream is a terminal, rewritten in place, and wiped when the run ends,
// so that what is piped or redirected sees nothing of it.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

// "placing the stock: 42 %": the share done, whole percent, cut down (a run
// never shows more done than it has).
std::string ProgressText(std::string_view what, double fraction);

class ProgressLine
{
public:
    // A line on stream, shown only when the stream is a terminal.
    explicit ProgressLine(std::FILE* stream = stderr);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Puts text in place of the line shown (safe from any thread); nothing
    // when the stream is not a terminal or the text is the one shown.
    void Show(const std::string& text);
    // Wipes the line, leaving the cursor where it began.
    void Clear();

private:
    std::FILE* m_stream;
    bool m_terminal;
    std::mutex m_mutex;
    std::string m_shown;
    std::size_t m_width = 0; // the columns written since the line was last wiped
};
