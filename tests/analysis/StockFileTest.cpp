// SPDX-License-Identifier: GPL-3.0-or-later
// The stock reader against texts written here: what it accepts and reads to
// the values typed (the farad a nanofarad value is, by the unit's
// definition), and every malformed text refused at the line a person counts
// to, with nothing kept.
#include "StockFile.h"

#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using analysis::StockKind;
using analysis::StockProblem;
using testing_support::kEps;
using testing_support::RelativelyClose;

// Five spellings of the same two-part stock must read to the same ids, kinds and values, so one
// set of expectations serves every row. A failed ASSERT ends the whole test, and the trace names
// the row that caused it.
TEST(StockFile, ReadsPartsAndAcceptsWhatIsHarmless)
{
    const struct
    {
        const char* why;
        std::string text;
    } rows[] = {
        {"plain", "id,kind,value\nr1,R,10012.5\nc1,C,9.87\n"},
        {"no final line end", "id,kind,value\nr1,R,10012.5\nc1,C,9.87"},
        {"CRLF", "id,kind,value\r\nr1,R,10012.5\r\nc1,C,9.87\r\n"},
        {"byte-order mark", "\xEF\xBB\xBFid,kind,value\nr1,R,10012.5\nc1,C,9.87\n"},
        {"blanks, blank lines, lower-case kind",
         "id , kind,value\n\n r1 ,r, 10012.5\n  \nc1,\tc,9.87e0\n\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto read = analysis::ReadStock(row.text);
        // The message is built only when the assertion fails, which is when the variant holds the
        // error, so this std::get does not throw on an accepted text.
        ASSERT_TRUE(std::holds_alternative<analysis::Stock>(read))
            << "refused at line " << std::get<analysis::StockError>(read).line;
        const analysis::Stock& stock = std::get<analysis::Stock>(read);
        // Has to stop the test on a mismatch, because the lines below index both parts.
        ASSERT_EQ(2u, stock.parts.size());
        EXPECT_EQ("r1", stock.parts[0].id);
        EXPECT_EQ(StockKind::Resistor, stock.parts[0].kind);
        // Exact comparison is right here: ohms are expected as typed, and 10012.5 has an exact
        // binary form.
        EXPECT_EQ(10012.5, stock.parts[0].value);
        EXPECT_EQ("c1", stock.parts[1].id);
        EXPECT_EQ(StockKind::Capacitor, stock.parts[1].kind);
        // 9.87 nF = 9.87e-9 F, the product rounded once.
        EXPECT_TRUE(RelativelyClose(9.87e-9, stock.parts[1].value, kEps));
    }
}

TEST(StockFile, RefusesEachMalformedLineByItsNumber)
{
    const std::string header = "id,kind,value\n";
    std::string manyParts = header;
    // The inclusive bound writes one part more than the limit. Part i stands on line i + 2, so the
    // first part too many, i = kMaxStockParts, is on line kMaxStockParts + 2.
    for (std::size_t i = 0; i <= analysis::kMaxStockParts; ++i)
        manyParts += "r" + std::to_string(i) + ",R,1000\n";
    const struct
    {
        const char* why;
        // A std::string with an explicit length keeps the bytes after the NUL in that row: r, NUL
        // and the nine characters of "1,R,1000" with its line end make 11. The literals there and
        // in the non-ASCII row are split because a following 1 would otherwise be read as part of
        // the escape.
        std::string text;
        std::size_t line;
        // Neighbouring cases pin down which problem is named. The text nan is not a number, while
        // 1e999 is a number that is too large. A capacitor of 1e-300 nF is an ordinary double as
        // typed, but its 1e-309 F is denormal, so it is too small.
        StockProblem problem;
    } rows[] = {
        {"empty file", "", 1, StockProblem::Empty},
        {"only a byte-order mark and line ends", "\xEF\xBB\xBF\r\n\n", 1, StockProblem::Empty},
        {"no header", "r1,R,1000\n", 1, StockProblem::NoHeader},
        {"header misspelt", "id,type,value\nr1,R,1000\n", 1, StockProblem::NoHeader},
        {"two columns", header + "r1,R,1000\nr2,R\n", 3, StockProblem::ColumnCount},
        {"four columns", header + "r1,R,1000,5%\n", 2, StockProblem::ColumnCount},
        {"empty id", header + ",R,1000\n", 2, StockProblem::BadId},
        {"quote in id", header + "\"r1\",R,1000\n", 2, StockProblem::BadId},
        {"backslash in id", header + "r\\1,R,1000\n", 2, StockProblem::BadId},
        {"non-ASCII id",
         header + "r\xC3\xA9"
                  "1,R,1000\n",
         2, StockProblem::BadId},
        {"NUL in id",
         header + std::string("r\0"
                              "1,R,1000\n",
                              11),
         2, StockProblem::BadId},
        {"long id", header + std::string(41, 'x') + ",R,1000\n", 2, StockProblem::BadId},
        {"unknown kind", header + "l1,L,10\n", 2, StockProblem::UnknownKind},
        {"kind spelt out", header + "r1,resistor,10\n", 2, StockProblem::UnknownKind},
        {"decimal comma", header + "r1,R,4,7\n", 2, StockProblem::ColumnCount},
        {"unit in value", header + "r1,R,4k7\n", 2, StockProblem::NotANumber},
        {"empty value", header + "r1,R,\n", 2, StockProblem::NotANumber},
        {"nan", header + "r1,R,nan\n", 2, StockProblem::NotANumber},
        {"inf", header + "r1,R,inf\n", 2, StockProblem::NotANumber},
        {"zero", header + "c1,C,0\n", 2, StockProblem::NotPositive},
        {"negative", header + "c1,C,-4.7\n", 2, StockProblem::NotPositive},
        {"overflow", header + "r1,R,1e999\n", 2, StockProblem::TooLarge},
        {"above the resistor limit", header + "r1,R,1.5e9\n", 2, StockProblem::TooLarge},
        {"above the capacitor limit", header + "c1,C,2e6\n", 2, StockProblem::TooLarge},
        // Values that underflow: 0 farads or ohms, or a denormal that has lost
        // its digits, are not the part's value.
        {"resistor underflows", header + "x,R,1e-400\n", 2, StockProblem::TooSmall},
        {"resistor underflows by its digits", header + "x,R,0.00001e-320\n", 2,
         StockProblem::TooSmall},
        {"denormal resistor", header + "x,R,4e-320\n", 2, StockProblem::TooSmall},
        {"smallest denormal capacitor", header + "c1,C,5e-324\n", 2, StockProblem::TooSmall},
        {"capacitor whose farads underflow", header + "c1,C,5e-316\n", 2, StockProblem::TooSmall},
        {"capacitor whose farads are denormal", header + "c1,C,1e-300\n", 2,
         StockProblem::TooSmall},
        {"duplicate id", header + "r1,R,1000\nc1,C,10\nr1,C,22\n", 4, StockProblem::DuplicateId},
        {"long line", header + "r1,R,1000" + std::string(300, ' ') + "\n", 2,
         StockProblem::LineTooLong},
        {"blank lines count", header + "\n\nr1,X,1\n", 4, StockProblem::UnknownKind},
        {"CRLF counts one line", "id,kind,value\r\n\r\nr1,X,1\r\n", 3, StockProblem::UnknownKind},
        {"too many parts", manyParts, analysis::kMaxStockParts + 2, StockProblem::TooManyParts},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto read = analysis::ReadStock(row.text);
        // Holding the error alternative also shows that no parts were returned, since the variant
        // holds either a stock or an error. It must be an ASSERT because the std::get below would
        // throw otherwise.
        ASSERT_TRUE(std::holds_alternative<analysis::StockError>(read));
        const analysis::StockError& error = std::get<analysis::StockError>(read);
        EXPECT_EQ(row.line, error.line);
        EXPECT_EQ(row.problem, error.problem);
    }
}

// The text is compared character by character: a lone digit carries no ".0", and the exponent has
// neither a plus sign nor leading zeros.
TEST(StockFile, LimitTextHasTwoSignificantDigits)
{
    EXPECT_EQ("1e9", analysis::StockLimitText(1e9));
    EXPECT_EQ("1e6", analysis::StockLimitText(1e6));
    // The smallest normal double, whose 17 digits must shrink to two while the three-digit
    // exponent stays.
    EXPECT_EQ("2.2e-308", analysis::StockLimitText(2.2250738585072014e-308));
    EXPECT_EQ("4.7e-12", analysis::StockLimitText(4.7e-12));
}

} // namespace
