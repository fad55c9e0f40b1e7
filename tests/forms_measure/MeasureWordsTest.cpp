// SPDX-License-Identifier: GPL-3.0-or-later
// Why a measurement is refused, in either language: the readers hand out
// their reasons as data, and the words are the catalogue's (the command
// line's English as its ids), so the Russian window and quadrature-calc
// --language ru say them in Russian.
#include "MeasureWords.h"
#include "MeasureFiles.h"
#include "ScopedLanguage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using catalogue::Language;
using measure::TouchstoneProblem;
using measure::WavProblem;
using testing_support::ScopedLanguage;

// Checks the exact wording of measurement refusals in English and in Russian. The tests pair a
// problem, with the figures its text quotes, with the two expected strings, and hand a callable
// that makes the text to one helper, which runs it once under each language. The language is state
// set outside the calls, so a text has to be made while the wanted language is in force. The last
// test goes one level up, to a whole file refusal, and expects the same words as the single
// problems give.
struct Worded
{
    std::string english;
    std::string russian;
};

// Takes a callable and not a finished string: a string made by the caller would be in whichever
// language was set before the call, and both comparisons would see the same text.
template <class Words> void ExpectBoth(const Words& words, const Worded& expected)
{
    {
        // The inner block ends this object's life before the Russian one is made, so the two
        // settings never overlap.
        const ScopedLanguage english(Language::English);
        EXPECT_EQ(words(), expected.english);
    }
    const ScopedLanguage russian(Language::Russian);
    EXPECT_EQ(words(), expected.russian);
}

TEST(MeasureWords, ARecordingRefused)
{
    // A row gives only the figures its text needs, and those left out take their defaults. The
    // channel count picks the wording: 1 gives "mono", 6 gives "6 channels". The rate row holds 2
    // channels, then the recording's 44100 Hz, then the signal's 48000 Hz, in the order the
    // sentence quotes them.
    const struct
    {
        measure::WavError error;
        Worded words;
    } rows[] = {
        {{WavProblem::NotWav}, {"not a WAV file", "это не файл WAV"}},
        {{WavProblem::Truncated}, {"the WAV file is truncated", "файл WAV обрывается"}},
        {{WavProblem::NoFormat},
         {"the WAV file has no format chunk before its samples",
          "в файле WAV нет блока формата перед отсчётами"}},
        {{WavProblem::Encoding},
         {"the samples are neither 16, 24 or 32-bit PCM nor 32 or 64-bit float",
          "отсчёты не в PCM 16, 24 или 32 бита и не с плавающей точкой 32 или 64 бита"}},
        {{WavProblem::NotStereo, 1},
         {"mono: the recording needs two channels, I left and Q right",
          "моно: записи нужны два канала, I слева и Q справа"}},
        {{WavProblem::NotStereo, 6},
         {"6 channels: the recording needs two, I left and Q right",
          "каналов: 6, а записи нужны два, I слева и Q справа"}},
        {{WavProblem::Rate, 2, 44100, 48000},
         {"recorded at 44100 Hz, the signal's rate is 48000 Hz",
          "записано с частотой 44100 Гц, а частота сигнала — 48000 Гц"}},
        {{WavProblem::TooLong},
         {"the recording is longer than five minutes at 192000 Hz",
          "запись длиннее пяти минут при 192000 Гц"}},
        {{WavProblem::Empty}, {"the recording holds no samples", "в записи нет отсчётов"}},
    };
    // The lambda may hold the row by reference because ExpectBoth calls it before the iteration
    // ends.
    for (const auto& row : rows)
        ExpectBoth([&] { return measuring::WavErrorText(row.error); }, row.words);
    ExpectBoth([] { return measuring::ToneProblemText(measure::ToneProblem::NoTones); },
               {"no tone of the test signal found in the recording",
                "в записи не найден ни один тон тестового сигнала"});
}

TEST(MeasureWords, ATouchstoneFileRefused)
{
    // The expected words leave out the line prefix, which the loop adds in each language, so every
    // row is tried with the same line number, 7.
    const struct
    {
        TouchstoneProblem problem;
        Worded words; // after "line 7: "
    } rows[] = {
        {TouchstoneProblem::Option,
         {"expected an option line of HZ, KHZ, MHZ or GHZ, S, RI, MA or DB, R and a number",
          "ожидается строка параметров из HZ, KHZ, MHZ или GHZ, S, RI, MA или DB, R и числа"}},
        {TouchstoneProblem::NotS,
         {"the file holds other parameters than S", "в файле параметры, отличные от S"}},
        {TouchstoneProblem::NumberCount,
         {"expected a frequency and 8 numbers", "ожидаются частота и 8 чисел"}},
        {TouchstoneProblem::NotANumber, {"expected numbers", "ожидаются числа"}},
        {TouchstoneProblem::NotRising, {"the frequency does not rise", "частота не возрастает"}},
        {TouchstoneProblem::BadFrequency,
         {"the frequency must be greater than zero", "частота должна быть больше нуля"}},
        {TouchstoneProblem::LineTooLong, {"longer than 1000 characters", "длиннее 1000 знаков"}},
        {TouchstoneProblem::TooManyPoints,
         {"more than 100000 frequencies", "больше 100000 частот"}},
        {TouchstoneProblem::NotText, {"a control character", "управляющий символ"}},
    };
    for (const auto& row : rows)
        ExpectBoth(
            [&] {
                return measuring::TouchstoneErrorText({row.problem, 7});
            },
            {"line 7: " + row.words.english, "строка 7: " + row.words.russian});
    ExpectBoth(
        [] {
            return measuring::TouchstoneErrorText({TouchstoneProblem::Empty, 3});
        },
        {"no data: expected a frequency and 8 numbers a line",
         "нет данных: нужны частота и 8 чисел в строке"});
}

// These problems carry no figures, so the enumerator alone decides the text, and the rates and the
// 2 to 2000 tones are part of the fixed wording.
TEST(MeasureWords, TheTestSignalsPlanRefused)
{
    using measure::StimulusProblem;
    ExpectBoth([] { return measuring::StimulusProblemText(StimulusProblem::Rate); },
               {"the sample rate must be 44100, 48000, 96000 or 192000",
                "частота дискретизации должна быть 44100, 48000, 96000 или 192000"});
    ExpectBoth([] { return measuring::StimulusProblemText(StimulusProblem::ToneCount); },
               {"the number of tones must be 2 to 2000", "число тонов должно быть от 2 до 2000"});
    ExpectBoth([] { return measuring::StimulusProblemText(StimulusProblem::BandAboveRate); },
               {"the band lies above what the sample rate can carry",
                "полоса выше той, что передаёт эта частота дискретизации"});
}

// The reason of a file refused: the reader's cause in words, a file that
// cannot be read after the words every front end starts it with.
TEST(MeasureWords, TheReasonOfAFileRefused)
{
    using measuring::FileRefusal;
    using measuring::RefusalReason;
    using measuring::SourceFile;
    // Each refusal holds the file's role, its path, the reason and a cause whose type varies: a
    // read failure, a WAV error, a tone problem or a Touchstone error. The text follows the reason
    // and cause and names neither role nor path, so a calibration file without tones still reads
    // "in the recording". The last two rows have an empty cause, and there the reason alone
    // chooses the words. For ENOENT the English ends in the system's usual message, while the
    // Russian has a short phrase of its own.
    const struct
    {
        FileRefusal refusal;
        Worded words;
    } rows[] = {
        {{SourceFile::Recording, "r.wav", RefusalReason::Unreadable,
          exports::ReadFailure{exports::ReadProblem::System, ENOENT, 0}},
         {"cannot read the file: No such file or directory", "не удаётся прочитать файл: его нет"}},
        {{SourceFile::Recording, "r.wav", RefusalReason::Malformed,
          measure::WavError{WavProblem::NotWav}},
         {"not a WAV file", "это не файл WAV"}},
        {{SourceFile::Calibration, "l.wav", RefusalReason::Malformed,
          measure::ToneProblem::NoTones},
         {"no tone of the test signal found in the recording",
          "в записи не найден ни один тон тестового сигнала"}},
        {{SourceFile::Touchstone, "q.s2p", RefusalReason::Malformed,
          measure::TouchstoneError{TouchstoneProblem::NotRising, 4}},
         {"line 4: the frequency does not rise", "строка 4: частота не возрастает"}},
        {{SourceFile::Touchstone, "i.s2p,q.s2p", RefusalReason::DifferentFrequencies, {}},
         {"the two files hold different frequencies", "в двух файлах разные частоты"}},
        {{SourceFile::Calibration, "l.wav", RefusalReason::NoToneInLoop, {}},
         {"none of the recording's tones found in it", "в ней не найден ни один тон записи"}},
    };
    for (const auto& row : rows)
        ExpectBoth([&] { return measuring::ReasonText(row.refusal); }, row.words);
}

} // namespace
