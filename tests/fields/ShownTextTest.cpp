// SPDX-License-Identifier: GPL-3.0-or-later
// Outside text in a message: what acts on a terminal or turns the line around
// is an escape, and a long text is cut to an excerpt by characters, never in
// the middle of one.
#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using field_rules::ShownEscaped;
using field_rules::ShownExcerpt;

TEST(ShownText, EscapesWhatActsOnATerminal)
{
    const struct
    {
        const char* why;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain ASCII and other UTF-8 kept", "a b~ñ€😀", "a b~ñ€😀"},
        {"line end and escape", "a\nb\x1B[2Jc", "a\\x0Ab\\x1B[2Jc"},
        {"delete", "x\x7Fy", "x\\x7Fy"},
        {"NUL inside", std::string("a\0b", 3), "a\\x00b"},
        {"C1 controls: NEL and CSI", "\xC2\x85\xC2\x9B", "\\u0085\\u009B"},
        {"right-to-left override and its end",
         "a\xE2\x80\xAE"
         "b\xE2\x80\xAC",
         "a\\u202Eb\\u202C"},
        {"marks and isolates", "\xE2\x80\x8F\xD8\x9C\xE2\x81\xA6\xE2\x81\xA9",
         "\\u200F\\u061C\\u2066\\u2069"},
        {"line and paragraph separators", "\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
        {"bytes that are not UTF-8", "x\xFF\xC3(", "x\\xFF\\xC3("},
        {"overlong and surrogate forms", "\xC0\xAE\xED\xA0\x80", "\\xC0\\xAE\\xED\\xA0\\x80"},
        {"cut character at the end", "ab\xE2\x82", "ab\\xE2\\x82"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.shown, ShownEscaped(row.text));
        EXPECT_EQ(row.shown, ShownExcerpt(row.text, 100));
    }
}

TEST(ShownText, ExcerptCountsCharactersNotBytes)
{
    EXPECT_EQ(std::string(60, 'k') + "…", ShownExcerpt(std::string(200'000, 'k')));
    EXPECT_EQ(std::string(60, 'k'), ShownExcerpt(std::string(60, 'k')));
    EXPECT_EQ("ёёё…", ShownExcerpt("ёёёё", 3));
    EXPECT_EQ("\\u202Ea…", ShownExcerpt("\xE2\x80\xAE"
                                        "ab",
                                        2));
    EXPECT_EQ("\\xFF\\xFE…", ShownExcerpt("\xFF\xFE\xFD", 2));
}

} // namespace
