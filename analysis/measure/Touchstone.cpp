// SPDX-License-Identifier: GPL-3.0-or-later
#include "Touchstone.h"

#include "Maths.h"
#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace measure {
namespace {

enum class PairFormat { RealImaginary, MagnitudeAngle, DecibelAngle };

// The initial values are the format's defaults and stand for whatever the option line leaves out,
// or for a file without one. The reference resistance has no field because ReadOptions checks it
// and then drops it.
struct Options
{
    double hzPerUnit = 1e9;
    PairFormat format = PairFormat::MagnitudeAngle;
};

// Folds ASCII letters by hand, so the result does not depend on the locale.
std::string Upper(std::string_view word)
{
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The words are views into text and stay valid no longer than the characters behind it.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        // Trailing blanks leave an empty stretch at the end, which must not become a word.
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word has to be consumed, so "1.5x" gives nothing, and so does an infinity or a NaN.
// One leading plus is removed before parsing.
std::optional<double> Number(std::string_view word)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = numbers::Read(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Words are applied from left to right, so a later unit or format overrides an earlier one.
// Options may already be partly changed when a problem is returned; ReadTouchstone then gives up
// on the file.
std::optional<TouchstoneProblem> ReadOptions(std::string_view line, Options& options)
{
    const std::vector<std::string_view> words = Words(line);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string word = Upper(words[k]);
        // "R" must be followed by a positive number, and the extra step of k jumps over that
        // number, which would otherwise be refused as an unknown word. "R" alone or "R 0" falls
        // through to the Option problem.
        if (word == "HZ")
            options.hzPerUnit = 1.0;
        else if (word == "KHZ")
            options.hzPerUnit = 1e3;
        else if (word == "MHZ")
            options.hzPerUnit = 1e6;
        else if (word == "GHZ")
            options.hzPerUnit = 1e9;
        else if (word == "S")
            continue;
        else if (word == "Y" || word == "Z" || word == "H" || word == "G")
            return TouchstoneProblem::NotS;
        else if (word == "RI")
            options.format = PairFormat::RealImaginary;
        else if (word == "MA")
            options.format = PairFormat::MagnitudeAngle;
        else if (word == "DB")
            options.format = PairFormat::DecibelAngle;
        else if (word == "R" && k + 1 < words.size() && Number(words[k + 1]).value_or(0.0) > 0.0)
            ++k;
        else
            return TouchstoneProblem::Option;
    }
    return std::nullopt;
}

// Angles are in degrees. For example, the pair -20, 90 in DecibelAngle gives magnitude 0.1 along
// the positive imaginary axis, and 0.5, 180 in MagnitudeAngle gives about -0.5.
std::complex<double> Pair(double first, double second, PairFormat format)
{
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    switch (format) {
    case PairFormat::RealImaginary:
        return {first, second};
    case PairFormat::MagnitudeAngle:
        // Not std::polar: a negative magnitude is the file's to give.
        return first * std::complex<double>(maths::Cos(second * kRadiansPerDegree),
                                            maths::Sin(second * kRadiansPerDegree));
    case PairFormat::DecibelAngle:
        return maths::Pow(10.0, first / 20.0) *
               std::complex<double>(maths::Cos(second * kRadiansPerDegree),
                                    maths::Sin(second * kRadiansPerDegree));
    }
    return {};
}

} // namespace

// Goes through the text once, line by line, each pass cutting one line off the front. An error
// returns at once, so points already collected are dropped with it.
std::variant<std::vector<TransmissionPoint>, TouchstoneError> ReadTouchstone(std::string_view text)
{
    Options options;
    bool optionsRead = false;
    bool noiseBlock = false;
    std::vector<TransmissionPoint> points;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // Without a final newline find returns npos, and the minimum turns that into the rest of
        // the text. The same guard two lines down keeps remove_prefix within bounds.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Measured before the carriage return and the comment are cut off, so both count towards
        // the limit.
        if (line.size() > kMaxTouchstoneLineLength)
            return TouchstoneError{TouchstoneProblem::LineTooLong, lineNumber};
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The comment goes before the control character check, so what it contains cannot get the
        // file refused.
        line = line.substr(0, std::min(line.find('!'), line.size()));
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
            return TouchstoneError{TouchstoneProblem::NotText, lineNumber};
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        if (line[first] == '#') {
            // Once a data point has been stored, even a first option line is ignored: the points
            // before it were already scaled with the defaults.
            if (!optionsRead && points.empty()) {
                if (const auto problem = ReadOptions(line.substr(first + 1), options))
                    return TouchstoneError{*problem, lineNumber};
                optionsRead = true;
            }
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        std::vector<double> numbers;
        for (const std::string_view word : words) {
            const std::optional<double> value = Number(word);
            if (!value)
                return TouchstoneError{TouchstoneProblem::NotANumber, lineNumber};
            numbers.push_back(*value);
        }
        if (numbers.empty())
            continue;
        const double hz = numbers[0] * options.hzPerUnit;
        // The scaled value is tested because the multiplication can overflow: 1e300 in GHz becomes
        // infinite.
        if (!(hz > 0.0) || !std::isfinite(hz))
            return TouchstoneError{TouchstoneProblem::BadFrequency, lineNumber};
        // After points up to 3 GHz, a line at 1 GHz with five numbers opens the noise block, while
        // one with nine is refused as NotRising. The block never closes again, and from then on
        // each data line needs five numbers, without a check that frequencies rise.
        if (!noiseBlock && !points.empty() && hz <= points.back().hz) {
            // Noise parameters follow the S-parameters of a two-port, their
            // first frequency at or below the last one.
            noiseBlock = numbers.size() == 5;
            if (!noiseBlock)
                return TouchstoneError{TouchstoneProblem::NotRising, lineNumber};
        }
        if (noiseBlock) {
            if (numbers.size() != 5)
                return TouchstoneError{TouchstoneProblem::NumberCount, lineNumber};
            continue;
        }
        if (numbers.size() != 9)
            return TouchstoneError{TouchstoneProblem::NumberCount, lineNumber};
        // Tested before the point is added, so a file with exactly the maximum passes and the next
        // data line is refused.
        if (points.size() == kMaxTouchstonePoints)
            return TouchstoneError{TouchstoneProblem::TooManyPoints, lineNumber};
        // Index 0 is the frequency and 1 and 2 are S11, which puts S21 at 3 and 4. The other pairs
        // have to be finite numbers but are not used.
        const std::complex<double> s21 = Pair(numbers[3], numbers[4], options.format);
        // Finite fields can still give an infinite value, as 7000 dB does, since 10 to the power
        // 350 exceeds a double.
        if (!std::isfinite(s21.real()) || !std::isfinite(s21.imag()))
            return TouchstoneError{TouchstoneProblem::NotANumber, lineNumber};
        points.push_back({hz, s21});
    }
    // Empty text never enters the loop, so the line number is raised from 0 to 1 to keep counting
    // from one.
    if (points.empty())
        return TouchstoneError{TouchstoneProblem::Empty, std::max<std::size_t>(lineNumber, 1)};
    return points;
}

} // namespace measure
