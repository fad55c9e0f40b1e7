// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator follows the user's numeric locale, read afresh at
// every call, and falls back to "." when none can be had. ./test generates the
// ru_RU.UTF-8 and de_DE.UTF-8 locales used here.
#include "DecimalSeparator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks how the decimal separator is found, first from the process environment and then from a
// bare setting text. The fixture saves and clears three locale variables in SetUp and restores
// them in TearDown, so its tests start without a locale and leave the environment as they found
// it. The SeparatorFromSetting tests hand over bytes directly and need no fixture.
class LocaleEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (Saved& saved : m_saved) {
            // The value is copied before unsetenv, since the pointer from getenv may not outlive a
            // change to the environment.
            if (const char* value = std::getenv(saved.name))
                saved.value = value;
            unsetenv(saved.name);
        }
    }

    void TearDown() override
    {
        for (const Saved& saved : m_saved) {
            // The optional keeps "unset" apart from "set to an empty text", so a variable that did
            // not exist is removed again and not left empty.
            if (saved.value)
                setenv(saved.name, saved.value->c_str(), 1);
            else
                unsetenv(saved.name);
        }
    }

    static void Set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    struct Saved
    {
        const char* name;
        std::optional<std::string> value;
    };
    Saved m_saved[3] = {{"LC_ALL", {}}, {"LC_NUMERIC", {}}, {"LANG", {}}};
};

TEST_F(LocaleEnvironment, FollowsTheNumericLocale)
{
    // nullptr leaves a variable unset. The rows fix the precedence: LC_ALL "C" beats two Russian
    // settings and gives ".", and LC_NUMERIC "de_DE.UTF-8" beats LANG "C" and gives ",". An
    // unknown locale falls back to ".".
    const struct
    {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "."},         {"C", nullptr, nullptr, "."},
        {"ru_RU.UTF-8", nullptr, nullptr, ","},   {"de_DE.UTF-8", nullptr, nullptr, ","},
        {nullptr, "de_DE.UTF-8", "C", ","},       {nullptr, nullptr, "ru_RU.UTF-8", ","},
        {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", "."}, {nullptr, "C", "ru_RU.UTF-8", "."},
        {"xx_XX.UTF-8", nullptr, nullptr, "."},
    };
    for (const auto& row : cases) {
        // Cleared for each row, because an LC_ALL left by the row before would mask the other two
        // variables.
        unsetenv("LC_ALL");
        unsetenv("LC_NUMERIC");
        unsetenv("LANG");
        if (row.lcAll)
            Set("LC_ALL", row.lcAll);
        if (row.lcNumeric)
            Set("LC_NUMERIC", row.lcNumeric);
        if (row.lang)
            Set("LANG", row.lang);
        EXPECT_EQ(row.expected, ReadUserDecimalSeparator())
            << "LC_ALL=" << (row.lcAll ? row.lcAll : "")
            << " LC_NUMERIC=" << (row.lcNumeric ? row.lcNumeric : "")
            << " LANG=" << (row.lang ? row.lang : "");
    }
}

TEST_F(LocaleEnvironment, ReadAgainAtEveryCall)
{
    Set("LC_ALL", "ru_RU.UTF-8");
    EXPECT_EQ(",", ReadUserDecimalSeparator());
    // A separator remembered from the first call would still be "," here and fail the next check.
    Set("LC_ALL", "C");
    EXPECT_EQ(".", ReadUserDecimalSeparator());
}

TEST(SeparatorFromSetting, TakesTheWholeFirstCharacter)
{
    EXPECT_EQ(",", SeparatorFromSetting(","));
    EXPECT_EQ(",", SeparatorFromSetting(",."));
    // This character takes two bytes in UTF-8, so taking just the first byte would break it.
    EXPECT_EQ("\u066B", SeparatorFromSetting("\u066B"));
    EXPECT_EQ("\u066B", SeparatorFromSetting("\u066Bx"));
}

TEST(SeparatorFromSetting, FallsBackToPointWhenNoCharacterCanBeHad)
{
    EXPECT_EQ(".", SeparatorFromSetting(""));
    // The length of 2 carries the leading zero byte into the view; the comma behind it must not be
    // picked up.
    EXPECT_EQ(".", SeparatorFromSetting(std::string_view("\0,", 2)));
    EXPECT_EQ(".", SeparatorFromSetting("\xD9"));         // cut-off sequence
    EXPECT_EQ(".", SeparatorFromSetting("\xD9,"));        // broken sequence
    EXPECT_EQ(".", SeparatorFromSetting("\x80"));         // continuation byte first
    EXPECT_EQ(".", SeparatorFromSetting("\xE0\x80\xAC")); // "," in an overlong form
    EXPECT_EQ(".", SeparatorFromSetting("\xED\xA0\x80")); // a surrogate, not a character
}

} // namespace
