// SPDX-License-Identifier: GPL-3.0-or-later
#include "RefusalWords.h"

#include "Catalogue.h"
#include "NumberText.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace forms {

using catalogue::Fill;
using catalogue::Tr;

namespace {

// Four significant digits of a value, "." as the point whatever the language.
std::string Short(double value)
{
    // The digits are significant ones, not decimals, so a large and a tiny value take equally
    // little room: 1234.56 is cut to four digits as 1235, and 0.123456 as 0.1235.
    constexpr int kDigits = 4;
    std::array<char, 32> buffer{};
    const auto end = numbers::Write(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, kDigits)
                         .ptr;
    // The text ends at the pointer the writer returned. Building the string from the buffer alone
    // would depend on a terminating zero, which number writers of this kind do not promise.
    return std::string(buffer.data(), end);
}

} // namespace

// Picks the words by the problem first and reads the other members only where they apply: error,
// an errno value, for System, and most, the byte limit that was passed, for TooLarge. The result
// is a fragment without path or full stop, since the caller puts its own words before it.
std::string ReadFailureText(const exports::ReadFailure& failure)
{
    switch (failure.problem) {
    case exports::ReadProblem::System:
        // The ids are the C library's own words for the reasons a person
        // meets most, so the English text is what it has always been.
        switch (failure.error) {
        case ENOENT:
            return std::string(Tr("No such file or directory"));
        case EACCES:
            return std::string(Tr("Permission denied"));
        case EPERM:
            return std::string(Tr("Operation not permitted"));
        case ELOOP:
            return std::string(Tr("Too many levels of symbolic links"));
        case ENOTDIR:
            return std::string(Tr("Not a directory"));
        default:
            // An errno value without a catalogue entry falls back to the C library's text, which
            // follows the process's locale and not the catalogue's language. To have another
            // reason translated, give it a case above with its id.
            return std::strerror(failure.error);
        }
    case exports::ReadProblem::Folder:
        return std::string(Tr("is a folder"));
    case exports::ReadProblem::NotRegular:
        return std::string(Tr("is not a regular file (a FIFO, a device or a socket)"));
    case exports::ReadProblem::TooLarge:
        return Fill(Tr("is over %1"), {exports::SizeText(failure.most, std::string(Tr("MB")),
                                                         std::string(Tr("KiB")))});
    }
    return {};
}

// Every enumerator returns from its own case and there is no default, so a compiler that warns
// about unhandled enumerators can point out a new one; until it has a case it would give an empty
// text. The limits in the messages are filled in from the analysis constants, so changing a limit
// there changes the wording with it.
std::string StockProblemText(analysis::StockProblem problem)
{
    using analysis::StockProblem;
    switch (problem) {
    case StockProblem::Empty:
        return std::string(Tr("the file is empty (expected the header id,kind,value)"));
    case StockProblem::NoHeader:
        return std::string(Tr("expected the header id,kind,value"));
    case StockProblem::ColumnCount:
        return std::string(Tr("expected three columns: id,kind,value"));
    case StockProblem::BadId:
        return Fill(Tr("the id is empty, longer than %1 characters, or holds a character other "
                       "than printable ASCII, or a quote or backslash"),
                    {std::to_string(analysis::kMaxStockIdLength)});
    case StockProblem::UnknownKind:
        return std::string(Tr("unknown kind (expected R or C)"));
    case StockProblem::NotANumber:
        return std::string(Tr("the value is not a number"));
    case StockProblem::NotPositive:
        return std::string(Tr("the value is not above 0"));
    case StockProblem::TooLarge:
        return Fill(Tr("the value is above %1 ohm or %2 nF"),
                    {analysis::StockLimitText(analysis::kMaxStockOhm),
                     analysis::StockLimitText(analysis::kMaxStockNanofarad)});
    case StockProblem::TooSmall:
        return Fill(Tr("the value is too small: below %1 ohm or farad, where numbers lose their "
                       "precision"),
                    {analysis::StockLimitText(analysis::kMinStockUnitValue)});
    case StockProblem::DuplicateId:
        return std::string(Tr("the id is given on an earlier line"));
    case StockProblem::LineTooLong:
        return Fill(Tr("the line is longer than %1 characters"),
                    {std::to_string(analysis::kMaxStockLineLength)});
    case StockProblem::TooManyParts:
        return Fill(Tr("more than %1 parts"), {std::to_string(analysis::kMaxStockParts)});
    }
    return {};
}

// The reason is worded first and then put in as %2, so a translation of the frame may place the
// line number and the reason in either order.
std::string StockErrorText(const analysis::StockError& error)
{
    return Fill(Tr("line %1: %2"), {std::to_string(error.line), StockProblemText(error.problem)});
}

std::string ShortfallText(const analysis::StockShortfall& shortfall)
{
    const bool resistor = shortfall.kind == analysis::StockKind::Resistor;
    constexpr double kNanofaradsPerFarad = 1e9;
    // A capacitor's wanted value is in farad while its message speaks of nF, so it is scaled
    // before the range is made: 1e-8 F becomes 10 nF. A resistor's value is already in ohm.
    const double wanted = resistor ? shortfall.wanted : shortfall.wanted * kNanofaradsPerFarad;
    // The range runs from the wanted value divided by the placement factor to the value multiplied
    // by it. With a factor of 2, 10 nF gives from 5 to 20 nF. Each kind has a whole sentence as
    // its catalogue id, and both must keep the same five markers in the same meaning, because they
    // share one list of values.
    return Fill(resistor ? Tr("section %1 needs %2 resistors from %3 to %4 Ohm, the stock has %5 "
                              "left there")
                         : Tr("section %1 needs %2 capacitors from %3 to %4 nF, the stock has %5 "
                              "left there"),
                {std::to_string(shortfall.section), std::to_string(analysis::kPhases),
                 Short(wanted / analysis::kPlacementValueFactor),
                 Short(wanted * analysis::kPlacementValueFactor), std::to_string(shortfall.found)});
}

} // namespace forms
