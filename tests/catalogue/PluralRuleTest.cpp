// SPDX-License-Identifier: GPL-3.0-or-later
// Plural rules read from a catalogue's header against the same expressions
// compiled by the C++ compiler itself (the gettext manual's rules of several
// languages), and the refusals of rules that are not C expressions.
#include "PluralRule.h"
#include "Catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace {

using catalogue::PluralRule;

// Checks plural rules parsed at run time against a second source: lambdas that the C++ compiler
// built from the same expressions. Each row of the language table pairs a header's text with its
// lambda, and the first test walks both over the same counts. The later tests take hand-written
// rows for the Russian catalogue, evaluations that yield no usable form, and headers that must be
// refused. Parse returns a variant of a rule or a refusal text, so a test looks at which one it
// holds before reading it, or lets std::get throw.
struct Language
{
    const char* name;
    const char* header; // the Plural-Forms value as the gettext manual gives it
    std::function<std::uint64_t(std::uint64_t)> compiled; // the same expression, compiled
};

// Header and lambda of a row must change together, since the test knows the right form only from
// the lambda. The name serves just to label failures.
const Language kLanguages[] = {
    {"English", "nplurals=2; plural=n != 1;", [](std::uint64_t n) { return n != 1 ? 1 : 0; }},
    {"French", "nplurals=2; plural=n>1;", [](std::uint64_t n) { return n > 1 ? 1 : 0; }},
    {"Japanese", "nplurals=1; plural=0;", [](std::uint64_t) { return 0; }},
    {"Latvian", "nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2;",
     [](std::uint64_t n) { return n % 10 == 1 && n % 100 != 11 ? 0
                                  : n != 0                     ? 1
                                                               : 2; }},
    {"Irish", "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;",
     [](std::uint64_t n) { return n == 1   ? 0
                                  : n == 2 ? 1
                                           : 2; }},
    {"Romanian", "nplurals=3; plural=n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2;",
     [](std::uint64_t n) {
         // The remainder carries the middle form past 100: 119 leaves 19 and takes form 1, while
         // 120 leaves 20 and takes form 2.
         return n == 1 ? 0 : (n == 0 || (n % 100 > 0 && n % 100 < 20)) ? 1 : 2;
     }},
    {"Russian",
     "nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
     "n%100>=20) ? 1 : 2;",
     [](std::uint64_t n) {
         // The test on n % 100 keeps the teens out of the middle form: 22 gives 1, but 12 also
         // ends in 2 and gives 2, as 12 is neither below 10 nor at least 20.
         return n % 10 == 1 && n % 100 != 11                                    ? 0
                : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1
                                                                                : 2;
     }},
    {"Polish",
     "nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;",
     [](std::uint64_t n) {
         // Only 1 itself takes form 0 here, so 21 gives 2, where the Russian rule gives 0.
         return n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
     }},
    {"Slovenian", "nplurals=4; plural=n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3;",
     [](std::uint64_t n) {
         return n % 100 == 1 ? 0 : n % 100 == 2 ? 1 : n % 100 == 3 || n % 100 == 4 ? 2 : 3;
     }},
    {"Arabic (arithmetic and !)",
     "nplurals=6; plural=!n ? 0 : n*1==1 ? 1 : n-0==2 ? 2 : "
     "n%100>=3 && n%100<=10 ? 3 : n/1%100>=11 ? 4 : 5;",
     [](std::uint64_t n) {
         // This row brings in !, *, - and /, which the other rows lack. It also depends on / and %
         // grouping from the left: for n = 100, (n / 1) % 100 is 0 and gives form 5, whereas n /
         // (1 % 100) would be 100 and give form 4.
         return !n                              ? 0
                : n * 1 == 1                    ? 1
                : n - 0 == 2                    ? 2
                : n % 100 >= 3 && n % 100 <= 10 ? 3
                : n / 1 % 100 >= 11             ? 4
                                                : 5;
     }},
};

TEST(PluralRule, AgreesWithTheCompiledExpression)
{
    for (const Language& language : kLanguages) {
        auto parsed = PluralRule::Parse(language.header);
        // The refusal text is streamed only when the assertion fails, which is when the variant
        // holds a string; on success std::get<std::string> is not evaluated.
        ASSERT_TRUE(std::holds_alternative<PluralRule>(parsed))
            << language.name << ": " << std::get<std::string>(parsed);
        const PluralRule& rule = std::get<PluralRule>(parsed);
        for (std::uint64_t n = 0; n <= 10000; ++n)
            ASSERT_EQ(rule.FormOf(n), language.compiled(n)) << language.name << ", n = " << n;
        // 4294967297 is 2^32 + 1, so a count cut to 32 bits would become 1 and the English rule
        // would give 0 instead of 1.
        for (std::uint64_t n : {1000001ULL, 1000002ULL, 1000011ULL, 4294967297ULL})
            ASSERT_EQ(rule.FormOf(n), language.compiled(n)) << language.name << ", n = " << n;
    }
}

TEST(PluralRule, TheRussianCatalogueStatesTheRussianRule)
{
    // The grammar's own examples: 1, 21, 101 take the first form; 2-4, 22-24
    // the second; 0, 5-20, 25-30 and every number ending in 11-14 the third.
    const struct
    {
        std::uint64_t n;
        std::size_t form;
    } rows[] = {{0, 2},   {1, 0},    {2, 1},    {4, 1},    {5, 2},      {11, 2},  {12, 2},
                {14, 2},  {20, 2},   {21, 0},   {22, 1},   {25, 2},     {101, 0}, {111, 2},
                {112, 2}, {1001, 0}, {1002, 1}, {1011, 2}, {1000000, 2}};
    const PluralRule& rule = catalogue::Shipped(catalogue::Language::Russian).Rule();
    EXPECT_EQ(rule.Forms(), 3U);
    for (const auto& row : rows)
        EXPECT_EQ(rule.FormOf(row.n), row.form) << "n = " << row.n;
}

TEST(PluralRule, ADivisionByZeroOrAFormOutOfRangeGivesTheFirstForm)
{
    // Parse accepts the division by a constant zero; it matters only when FormOf evaluates it.
    // Were the header refused, std::get would throw and fail the test.
    const PluralRule byZero = std::get<PluralRule>(PluralRule::Parse("nplurals=2; plural=n/0;"));
    EXPECT_EQ(byZero.FormOf(7), 0U);
    // With two forms the valid results are 0 and 1: n = 1 is returned as it is, n = 5 lies past
    // the end and falls back to 0.
    const PluralRule beyond = std::get<PluralRule>(PluralRule::Parse("nplurals=2; plural=n;"));
    EXPECT_EQ(beyond.FormOf(1), 1U);
    EXPECT_EQ(beyond.FormOf(5), 0U);
}

TEST(PluralRule, RefusesWhatIsNotARule)
{
    // The parentheses balance, so depth is the only ground for refusing this rule. The sum below
    // has no parentheses at all and tests length alone, with 601 operands.
    const std::string deep =
        "nplurals=2; plural=" + std::string(200, '(') + "n" + std::string(200, ')') + ";";
    std::string wide = "nplurals=2; plural=n";
    for (int term = 0; term < 600; ++term)
        wide += "+n";
    // The counts 0 and 7 are refused, while the language table needs 1 (Japanese) and 6 (Arabic)
    // to be accepted.
    const struct
    {
        std::string header;
        const char* says; // a part of the refusal
    } rows[] = {
        {"plural=n != 1;", "nplurals"},
        {"nplurals=0; plural=0;", "nplurals"},
        {"nplurals=7; plural=0;", "nplurals"},
        {"nplurals=x; plural=0;", "nplurals"},
        {"nplurals=2; plural=(n != 1;", "\"(\" without \")\""},
        {"nplurals=2; plural=n ? 1;", "\"?\" without \":\""},
        {"nplurals=2; plural=n != ;", "ends too early"},
        {"nplurals=2; plural=m != 1;", "unexpected \"m\""},
        {"nplurals=2; plural=n != 1 1;", "unexpected \"1\""},
        {deep, "nested too deeply"},
        {wide, "too long"},
    };
    for (const auto& row : rows) {
        auto parsed = PluralRule::Parse(row.header);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row.header;
        EXPECT_NE(std::get<std::string>(parsed).find(row.says), std::string::npos)
            << row.header << " gave: " << std::get<std::string>(parsed);
    }
}

} // namespace
