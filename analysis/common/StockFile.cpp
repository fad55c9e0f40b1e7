// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockFile.h"

#include "FieldRules.h"
#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace analysis {
namespace {

// Reads a CSV text of measured parts into a Stock, or stops at the first refused line with its
// number and reason. ReadStock takes lines off the front of the text and puts each part line
// through column, id, kind and value checks in that order, so a line with several faults reports
// the earliest. Lines, fields and the set of known ids are views into the caller's text; an
// accepted part gets its own copy of the id. StockLimitText is separate and only formats a limit.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr double kFaradPerNanofarad = 1e-9;
// The three fields between commas, trimmed; nullopt for any other count.
std::optional<std::array<std::string_view, 3>> Fields(std::string_view line)
{
    std::array<std::string_view, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t comma = line.find(',');
        const bool last = i + 1 == fields.size();
        // The first two fields must be followed by a comma and the third must not: "a,b" fails at
        // i = 1, "a,b,c,d" at i = 2.
        if ((comma == std::string_view::npos) != last)
            return std::nullopt;
        fields[i] = field_rules::Trimmed(line.substr(0, comma));
        if (!last)
            line.remove_prefix(comma + 1);
    }
    return fields;
}

bool IsGoodId(std::string_view id)
{
    if (id.empty() || id.size() > kMaxStockIdLength)
        return false;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        // A space inside an id passes; every byte of a non-ASCII UTF-8 character is 0x80 or more
        // and is refused.
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\')
            return false;
    }
    return true;
}

std::optional<StockKind> KindOf(std::string_view text)
{
    if (text == "R" || text == "r")
        return StockKind::Resistor;
    if (text == "C" || text == "c")
        return StockKind::Capacitor;
    return std::nullopt;
}

// Digits, a point, an exponent and signs only: from_chars alone would also
// take "inf", "nan" and "infinity".
bool IsDecimalText(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    return true;
}

// The value of a part in its unit, or the problem with it.
std::variant<double, StockProblem> ValueOf(std::string_view text, StockKind kind)
{
    if (!IsDecimalText(text))
        return StockProblem::NotANumber;
    double value = 0.0;
    const auto [end, error] = numbers::Read(text.data(), text.data() + text.size(), value);
    // The error alone does not tell overflow from underflow, so the text decides: "-1e999" is
    // NotPositive, "1e999" TooLarge, "1e-999" TooSmall.
    if (error == std::errc::result_out_of_range) {
        if (text.front() == '-')
            return StockProblem::NotPositive;
        return field_rules::MagnitudeAboveOne(text) ? StockProblem::TooLarge
                                                    : StockProblem::TooSmall;
    }
    // Text such as "1.2.3" passes the character check but leaves part of itself unread, which the
    // end pointer shows.
    if (error != std::errc() || end != text.data() + text.size())
        return StockProblem::NotANumber;
    if (!(value > 0.0))
        return StockProblem::NotPositive;
    // The limit is compared in the file's unit, before nanofarads become farads.
    const double limit = kind == StockKind::Resistor ? kMaxStockOhm : kMaxStockNanofarad;
    if (!std::isfinite(value) || value > limit)
        return StockProblem::TooLarge;
    // A value the double holds only with lost precision (a denormal), or
    // one whose farads are: the part would be read as another value, or 0.
    const double inUnit = kind == StockKind::Resistor ? value : value * kFaradPerNanofarad;
    // A capacitor of 1e-300 nF is a normal double, but its 1e-309 F is a denormal, so both forms
    // are tested.
    if (!std::isnormal(value) || !std::isnormal(inUnit))
        return StockProblem::TooSmall;
    return inUnit;
}

// The next line of text, without its end ("\n" or "\r\n"); text moves past it.
std::string_view NextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a line end the rest is dropped whole: npos + 1 would wrap to 0, remove nothing and
    // keep ReadStock's loop running forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool IsHeader(std::string_view line)
{
    const auto fields = Fields(line);
    return fields && (*fields)[0] == "id" && (*fields)[1] == "kind" && (*fields)[2] == "value";
}

} // namespace

std::variant<Stock, StockError> ReadStock(std::string_view text)
{
    // A mark left in place would become part of the first header field and make the header fail.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    // Needed before the loop: an empty text would otherwise skip it and come back as a valid Stock
    // without parts.
    if (field_rules::Trimmed(text).find_first_not_of("\r\n") == std::string_view::npos)
        return StockError{1, StockProblem::Empty};

    Stock stock;
    std::unordered_set<std::string_view> ids;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::string_view line = NextLine(text);
        // Counted before anything is skipped, so blank lines and the header keep the numbers true
        // to the text.
        ++number;
        if (line.size() > kMaxStockLineLength)
            return StockError{number, StockProblem::LineTooLong};
        // The header has to be the very first line; a blank line above it already gives NoHeader.
        if (number == 1) {
            if (!IsHeader(line))
                return StockError{number, StockProblem::NoHeader};
            continue;
        }
        if (field_rules::Trimmed(line).empty())
            continue;
        const auto fields = Fields(line);
        if (!fields)
            return StockError{number, StockProblem::ColumnCount};
        const auto [id, kindText, valueText] = *fields;
        if (!IsGoodId(id))
            return StockError{number, StockProblem::BadId};
        const std::optional<StockKind> kind = KindOf(kindText);
        if (!kind)
            return StockError{number, StockProblem::UnknownKind};
        const auto value = ValueOf(valueText, *kind);
        if (const auto* problem = std::get_if<StockProblem>(&value))
            return StockError{number, *problem};
        // insert gives false for an id already held. The match is exact, so "r1" and "R1" are two
        // parts.
        if (!ids.insert(id).second)
            return StockError{number, StockProblem::DuplicateId};
        // Tested before the part is added, so exactly kMaxStockParts parts are accepted and the
        // next one is refused.
        if (stock.parts.size() == kMaxStockParts)
            return StockError{number, StockProblem::TooManyParts};
        stock.parts.push_back({std::string(id), *kind, std::get<double>(value)});
    }
    return stock;
}

std::string StockLimitText(double limit)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = numbers::Write(buffer.data(), buffer.data() + buffer.size(), limit,
                                             std::chars_format::scientific, 1);
    // A failed write gives an empty string, which has no exponent and is returned as it is below.
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    // "1.0e+09" -> "1e9", "2.2e-308" stays.
    const std::size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string mantissa = text.substr(0, e);
    if (mantissa.size() > 2 && mantissa.ends_with(".0"))
        mantissa.resize(mantissa.size() - 2);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        if (exponent.front() == '-')
            sign = "-";
        exponent.erase(0, 1);
    }
    // Keeps at least one digit: "09" becomes "9", "00" becomes "0".
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.erase(0, 1);
    return mantissa + "e" + sign + exponent;
}

} // namespace analysis
