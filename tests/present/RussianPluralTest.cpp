// SPDX-License-Identifier: GPL-3.0-or-later
// The form of a noun after a number, against the rule of Russian grammar:
// 1, 21, 101 take the singular; 2-4, 22-24 the paucal; 0, 5-20, 25-30 and
// every number ending in 11-14 the plural.
#include "RussianPlural.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row
{
    long long count;
    const char* expected; // the form the grammar rule gives
};

TEST(RussianPluralTest, TrialsAfterANumber)
{
    const Row rows[] = {
        {0, "0 испытаний"},
        {1, "1 испытание"},
        {2, "2 испытания"},
        {4, "4 испытания"},
        {5, "5 испытаний"},
        {10, "10 испытаний"},
        {11, "11 испытаний"},
        {12, "12 испытаний"},
        {14, "14 испытаний"},
        {19, "19 испытаний"},
        {21, "21 испытание"},
        {22, "22 испытания"},
        {25, "25 испытаний"},
        {101, "101 испытание"},
        {111, "111 испытаний"},
        {112, "112 испытаний"},
        {1000, "1000 испытаний"},
        {1001, "1001 испытание"},
        {10000000, "10000000 испытаний"},
        {1000002, "1000002 испытания"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(display::RussianCount(row.count, display::kTrialsNominative), row.expected)
            << "count " << row.count;
}

TEST(RussianPluralTest, GenitiveHasOneFormAfterTwoAndAfterFive)
{
    const Row rows[] = {
        {1, "1 испытания"},   {2, "2 испытаний"},   {5, "5 испытаний"},
        {21, "21 испытания"}, {11, "11 испытаний"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(display::RussianCount(row.count, display::kTrialsGenitive), row.expected)
            << "count " << row.count;
}

} // namespace
