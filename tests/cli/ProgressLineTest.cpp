// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of long runs: its text, nothing written where standard
// error is not a terminal, and on a pseudo-terminal a line that a model of
// the terminal here shows as the latest text and then as blank.
#include "ProgressLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

TEST(ProgressLine, TextIsTheWholePercentDoneCutDown)
{
    const struct
    {
        double fraction;
        const char* text;
    } rows[] = {
        {0.0, "placing: 0 %"},
        {0.4249, "placing: 42 %"},
        {0.999, "placing: 99 %"},
        {1.0, "placing: 100 %"},
        {1.5, "placing: 100 %"},
        {-0.2, "placing: 0 %"},
        {std::numeric_limits<double>::quiet_NaN(), "placing: 0 %"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, ProgressText("placing", row.fraction)) << row.fraction;
}

TEST(ProgressLine, WritesNothingWhereTheStreamIsNotATerminal)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    {
        ProgressLine line(file);
        line.Show("placing: 10 %");
        line.Show("placing: 20 %");
    }
    std::fseek(file, 0, SEEK_END);
    EXPECT_EQ(0, std::ftell(file));
    std::fclose(file);
}

// One line of a terminal: a carriage return goes to its start, every other
// character overwrites the one under the cursor and moves it right.
struct TerminalLine
{
    std::string cells;
    std::size_t cursor = 0;

    void Feed(const std::string& bytes)
    {
        for (const char c : bytes) {
            if (c == '\r') {
                cursor = 0;
                continue;
            }
            if (cursor >= cells.size())
                cells.resize(cursor + 1, ' ');
            cells[cursor++] = c;
        }
    }
    std::string Shown() const
    {
        const std::size_t end = cells.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : cells.substr(0, end + 1);
    }
};

std::string Drain(int master)
{
    std::string bytes;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

TEST(ProgressLine, OnATerminalShowsTheLatestTextAndEndsBlank)
{
    int master = -1;
    int slave = -1;
    ASSERT_EQ(0, ::openpty(&master, &slave, nullptr, nullptr, nullptr));
    termios raw{};
    ASSERT_EQ(0, ::tcgetattr(slave, &raw));
    ::cfmakeraw(&raw);
    ASSERT_EQ(0, ::tcsetattr(slave, TCSANOW, &raw));
    ASSERT_EQ(0, ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK));
    std::FILE* stream = ::fdopen(slave, "w");
    ASSERT_NE(nullptr, stream);

    TerminalLine terminal;
    {
        ProgressLine line(stream);
        for (const std::string text : {"Monte Carlo: 5 %", "Monte Carlo: 100 %", "yield: 3"}) {
            line.Show(text);
            terminal.Feed(Drain(master));
            EXPECT_EQ(text, terminal.Shown());
        }
    }
    terminal.Feed(Drain(master));
    EXPECT_EQ("", terminal.Shown());
    EXPECT_EQ(0U, terminal.cursor);
    std::fclose(stream);
    ::close(master);
}

} // namespace
