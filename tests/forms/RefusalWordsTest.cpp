// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a file refused, one wording for both front ends: the command
// line's English (its ids) and, in Russian, the words the analysis window
// has always shown for the same refusal.
#include "RefusalWords.h"
#include "ScopedLanguage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using analysis::StockProblem;
using catalogue::Language;
using exports::ReadFailure;
using exports::ReadProblem;
using testing_support::ScopedLanguage;

// Every problem of a stock's line, the limits the reader applies written as
// a person would.
TEST(RefusalWords, AStockLineInEitherLanguage)
{
    // Only the problems listed here are tried, so a new StockProblem needs its row added by hand.
    // Each row holds the bare words, without the line number.
    const struct
    {
        StockProblem problem;
        const char* english;
        const char* russian;
    } rows[] = {
        {StockProblem::Empty, "the file is empty (expected the header id,kind,value)",
         "файл пуст (нужен заголовок id,kind,value)"},
        {StockProblem::NoHeader, "expected the header id,kind,value",
         "нужен заголовок id,kind,value"},
        {StockProblem::ColumnCount, "expected three columns: id,kind,value",
         "нужны три столбца: id,kind,value"},
        {StockProblem::BadId,
         "the id is empty, longer than 40 characters, or holds a character other than printable "
         "ASCII, or a quote or backslash",
         "номер детали пуст, длиннее 40 знаков или содержит знак, отличный от печатного ASCII, "
         "кавычку или обратную косую черту"},
        {StockProblem::UnknownKind, "unknown kind (expected R or C)",
         "неизвестный вид детали (нужно R или C)"},
        {StockProblem::NotANumber, "the value is not a number", "значение — не число"},
        {StockProblem::NotPositive, "the value is not above 0", "значение не больше 0"},
        {StockProblem::TooLarge, "the value is above 1e9 ohm or 1e6 nF",
         "значение больше 1e9 Ом или 1e6 нФ"},
        {StockProblem::TooSmall,
         "the value is too small: below 2.2e-308 ohm or farad, where numbers lose their precision",
         "значение слишком мало: меньше 2.2e-308 Ом или Ф, где число теряет точность"},
        {StockProblem::DuplicateId, "the id is given on an earlier line",
         "этот номер детали уже есть в строке выше"},
        {StockProblem::LineTooLong, "the line is longer than 200 characters",
         "строка длиннее 200 знаков"},
        {StockProblem::TooManyParts, "more than 10000 parts", "больше 10000 деталей"},
    };
    for (const auto& row : rows) {
        {
            // The inner block ends the English setting before the Russian one begins, so the two
            // never overlap.
            const ScopedLanguage english(Language::English);
            EXPECT_EQ(forms::StockProblemText(row.problem), row.english);
            // The same words must follow the line number, so the two functions cannot drift apart
            // in wording. The 7 is just a sample line.
            EXPECT_EQ(forms::StockErrorText({7, row.problem}),
                      std::string("line 7: ") + row.english);
        }
        const ScopedLanguage russian(Language::Russian);
        EXPECT_EQ(forms::StockProblemText(row.problem), row.russian);
        EXPECT_EQ(forms::StockErrorText({7, row.problem}), std::string("строка 7: ") + row.russian);
    }
}

TEST(RefusalWords, AFileThatCannotBeReadInEitherLanguage)
{
    const struct
    {
        // The members are the problem, the errno value, which the System rows fill, and the limit
        // in bytes, which the TooLarge rows fill.
        ReadFailure failure;
        // For the System rows these are the words glibc's strerror gives for the same errno.
        const char* english;
        // EACCES and EPERM differ in English but share one Russian text, so both codes have to be
        // mapped to it.
        const char* russian;
    } rows[] = {
        {{ReadProblem::System, ENOENT, 0}, "No such file or directory", "его нет"},
        {{ReadProblem::System, EACCES, 0}, "Permission denied", "нет прав на чтение"},
        {{ReadProblem::System, EPERM, 0}, "Operation not permitted", "нет прав на чтение"},
        {{ReadProblem::System, ELOOP, 0},
         "Too many levels of symbolic links",
         "петля символических ссылок"},
        {{ReadProblem::System, ENOTDIR, 0}, "Not a directory", "одна из папок пути — не папка"},
        {{ReadProblem::Folder, 0, 0}, "is a folder", "это папка"},
        {{ReadProblem::NotRegular, 0, 0},
         "is not a regular file (a FIFO, a device or a socket)",
         "это не обычный файл (канал, устройство или папка не читаются)"},
        // 2,020,404 bytes, the longest stock file, in whole megabytes; 256 KiB in KiB.
        {{ReadProblem::TooLarge, 0, 10'002 * 202}, "is over 2 MB", "он больше 2 МБ"},
        {{ReadProblem::TooLarge, 0, 256 * 1024}, "is over 256 KiB", "он больше 256 КиБ"},
    };
    // The two size rows try both units. 2020404 bytes is cut to 2 whole megabytes, while 262144
    // bytes would be 0 of them and is told as 262144 / 1024 = 256 KiB.
    for (const auto& row : rows) {
        {
            const ScopedLanguage english(Language::English);
            EXPECT_EQ(forms::ReadFailureText(row.failure), row.english);
        }
        // Lasts to the end of the loop's body; the next row then sets English anew.
        const ScopedLanguage russian(Language::Russian);
        EXPECT_EQ(forms::ReadFailureText(row.failure), row.russian);
    }
}

// A stock short of parts: the command line's sentence, four significant
// digits of the window each part must fall in (0.5 .. 2 times the value).
TEST(RefusalWords, AStockShortOfPartsInEitherLanguage)
{
    // Given are the section, the kind, the wanted value in farads or ohms and the number of parts
    // left. The 4 parts needed are not passed in; the text supplies that number.
    const analysis::StockShortfall capacitors(1, analysis::StockKind::Capacitor, 10e-9, 1);
    const analysis::StockShortfall resistors(2, analysis::StockKind::Resistor, 6120.0, 3);
    {
        const ScopedLanguage english(Language::English);
        // The window of 10 nF runs from 10 * 0.5 = 5 to 10 * 2 = 20. The value is held as 10e-9
        // farad, so the text also has to convert it to nanofarads.
        EXPECT_EQ(forms::ShortfallText(capacitors),
                  "section 1 needs 4 capacitors from 5 to 20 nF, the stock has 1 left there");
        // 6120 * 0.5 is 3060, which fits in four digits. 6120 * 2 is 12240, which has five, so it
        // is written with an exponent as 1.224e+04, the way printf's %.4g does.
        EXPECT_EQ(forms::ShortfallText(resistors),
                  "section 2 needs 4 resistors from 3060 to 1.224e+04 Ohm, the stock has 3 left "
                  "there");
    }
    // Declared after the English block has closed, so it holds for both checks below.
    const ScopedLanguage russian(Language::Russian);
    // The Russian sentence orders its parts differently, naming the parts left last, and
    // translates the units. The figures stay as in English, with a decimal point in 1.224e+04, so
    // they must not follow the language's own decimal comma.
    EXPECT_EQ(forms::ShortfallText(capacitors),
              "секция 1: нужны 4 конденсатора от 5 до 20 нФ, подходящих в запасе осталось 1");
    EXPECT_EQ(forms::ShortfallText(resistors),
              "секция 2: нужны 4 резистора от 3060 до 1.224e+04 Ом, подходящих в запасе "
              "осталось 3");
}

} // namespace
