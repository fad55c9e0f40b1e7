// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc measuring the built ring: the test signal's file and plan,
// a network analyser's files made here from the matched ring's closed form
// read to its rejection with the detuned section named, and refusals that
// write nothing.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <complex>
#include <iomanip>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using calc_process::RunCalc;

// The bytes go out as given, with no text-mode translation, so one helper serves both Touchstone
// text and WAV data. The file closes as the function returns, before the program is run on it. A
// failed open ends only this helper: the calling test goes on with the failure recorded.
void WriteFile(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The fewest digits that read back to the same double, always with a decimal point whatever the
// locale, so writing a value to a file loses nothing: 0.15 is written as "0.15". to_chars adds no
// terminating zero, hence the string is built from the returned end pointer. The longest such
// double takes 24 characters, within the buffer's 32.
std::string Shortest(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The image ratio of a matched ring with section frequencies sectionHz: each
// section passes the desired sequence by (F + f) and the image by (F - f)
// (over the same denominator), and the tied push-pull inputs start the image
// at -j times the desired.
std::complex<double> ImageRatio(const std::vector<double>& sectionHz, double hz)
{
    std::complex<double> rho(0.0, -1.0);
    for (const double f : sectionHz)
        rho *= (f - hz) / (f + hz);
    return rho;
}

// Image over desired as a positive figure: a ratio of size 0.01 gives 40 dB. Exactly at a
// section's frequency the ratio is 0 and the result is infinite.
double RejectionDb(const std::vector<double>& sectionHz, double hz)
{
    return -20.0 * std::log10(std::abs(ImageRatio(sectionHz, hz)));
}

// S21 to I (which 0) or Q (1), in MA format and kHz: with the desired
// component 1 and the image rho, I = 1 + rho and Q = -j (1 - rho).
std::string S2p(const std::vector<double>& sectionHz, const std::vector<double>& hz, int which)
{
    std::string text = "! S21 from the drive to output " + std::string(which == 0 ? "I" : "Q") +
                       "\n# kHz S MA R 50\n";
    for (const double f : hz) {
        const std::complex<double> rho = ImageRatio(sectionHz, f);
        // The two outputs together carry rho exactly: I + jQ = 2 and I - jQ = 2 rho, so their
        // quotient is the image ratio again. With rho = 0 they are 1 and -j, equal in size and a
        // quarter turn apart.
        const std::complex<double> s21 =
            which == 0 ? 1.0 + rho : std::complex<double>(0.0, -1.0) * (1.0 - rho);
        // A two-port row is the frequency and four pairs in the order S11, S21, S12, S22, so the
        // only pair filled in is the second. The frequency is divided by 1000 and the angle turned
        // into degrees to agree with the "# kHz S MA" line above the rows.
        text += Shortest(f / 1000.0) + " 0 0 " + Shortest(std::abs(s21)) + " " +
                Shortest(std::arg(s21) * 180.0 / std::numbers::pi) + " 0 0 0 0\n";
    }
    return text;
}

// The design that the measurements are held against. SectionFrequencies and the measuring runs
// must use the same options, or the expected rejection would belong to another ring; the limits
// 300 and 3000 also return as the band in the sweep test.
const QStringList kDesign = {"-n", "6", "-l", "300", "-u", "3000", "-c", "22"};

// The frequencies come from the program's own JSON, so the closed form is evaluated on the
// sections actually designed and not on figures copied here. The size check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value; callers take section 3 as element
// 2.
std::vector<double> SectionFrequencies()
{
    const calc_process::Run run = RunCalc(kDesign + QStringList{"-f", "json"});
    const QJsonObject design = calc_process::ParseObject(run.out);
    std::vector<double> hz;
    for (const QJsonValue section : design["sections"].toArray())
        hz.push_back(section.toObject()["f_hz"].toDouble());
    EXPECT_EQ(hz.size(), 6u) << run.out;
    return hz;
}

TEST(MeasureOption, TheStimulusFileAndItsPlan)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.wav");
    const QJsonObject analysis =
        calc_process::AnalysisOf(kDesign + QStringList{"--stimulus", path, "--stimulus-rate",
                                                       "96000", "--stimulus-tones", "10"});
    const QJsonObject stimulus = analysis["stimulus"].toObject();
    EXPECT_EQ(stimulus["sample_rate_hz"].toInt(), 96000);
    const QJsonArray tones = stimulus["tones"].toArray();
    ASSERT_EQ(tones.size(), 10);
    // The tones reach an octave beyond the band on both sides: 300 / 2 = 150 Hz and 3000 * 2 =
    // 6000 Hz.
    EXPECT_DOUBLE_EQ(tones.first().toObject()["f_hz"].toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(tones.last().toObject()["f_hz"].toDouble(), 6000.0);
    const QJsonObject last = tones.last().toObject();
    // The end of the last tone is also the end of the file, with no silence after it, so the plan
    // alone gives the size: an end at 2.5 s would make 240000 frames and 1440044 bytes. A fraction
    // of a frame is rounded up.
    const double seconds = last["start_s"].toDouble() + last["seconds"].toDouble();
    // A 44-byte header, then six bytes a frame: 24 bits on each of two channels.
    const std::string file = calc_process::ReadFile(path);
    EXPECT_EQ(file.size(), 44u + 6u * static_cast<std::size_t>(std::ceil(seconds * 96000)));
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The keys come right after the yield study.
    const calc_process::Run run = RunCalc(kDesign + QStringList{"--stimulus", path, "-f", "json"});
    // The raw text is searched because QJsonObject sorts its keys, so the order in which they were
    // printed is lost once parsed.
    EXPECT_NE(run.out.find("\"yield_study\":null,\"stimulus\":{"), std::string::npos);
}

TEST(MeasureOption, NetworkAnalysersFilesGiveTheRingsRejectionAndTheDetunedSection)
{
    const std::vector<double> designed = SectionFrequencies();
    // Section 3 built with its resistors 3 % low: its frequency 1/0.97 higher.
    std::vector<double> built = designed;
    // A section's frequency goes as 1/(RC), so resistors at 0.97 of their value move 1000 Hz to
    // about 1030.9 Hz. Only element 2, section 3, differs from the design, and the diagnosis must
    // name that one alone.
    built[2] /= 0.97;
    std::vector<double> hz;
    // 81 points evenly spaced in the logarithm of frequency, from 150 Hz (k = 0) through about 949
    // Hz (k = 40) to 6000 Hz (k = 80).
    for (int k = 0; k <= 80; ++k)
        hz.push_back(150.0 * std::pow(40.0, k / 80.0));
    QTemporaryDir dir;
    WriteFile(dir.filePath("i.s2p"), S2p(built, hz, 0));
    WriteFile(dir.filePath("q.s2p"), S2p(built, hz, 1));
    const QJsonObject analysis = calc_process::AnalysisOf(
        kDesign + QStringList{"--measured", dir.filePath("i.s2p") + "," + dir.filePath("q.s2p")});
    const QJsonObject measurement = analysis["measurement"].toObject();
    const QJsonArray points = measurement["points"].toArray();
    ASSERT_EQ(points.size(), 81);
    double least = INFINITY;
    for (int k = 0; k < points.size(); ++k) {
        const QJsonObject point = points[k].toObject();
        // Points are matched to the sweep by position, so this also requires the program to keep
        // the order of the files.
        const double f = hz[static_cast<std::size_t>(k)];
        // The file's shortest digits and the polar form: far below 1e-6 dB.
        EXPECT_NEAR(point["rejection_db"].toDouble(), RejectionDb(built, f), 1e-6)
            << std::setprecision(17) << f;
        EXPECT_NEAR(point["design_rejection_db"].toDouble(), RejectionDb(designed, f), 1e-6)
            << std::setprecision(17) << f;
        EXPECT_TRUE(point["snr_db"].isNull());
        EXPECT_FALSE(point["lower_bound"].toBool());
        // The minimum counts only the design's band. Points from 150 to 300 Hz and from 3000 to
        // 6000 Hz are reported and checked above but must not lower it.
        if (f >= 300.0 && f <= 3000.0)
            least = std::min(least, RejectionDb(built, f));
    }
    EXPECT_NEAR(measurement["min_rejection_db"].toDouble(), least, 1e-6);
    const QJsonObject diagnosis = measurement["diagnosis"].toObject();
    EXPECT_TRUE(diagnosis["fits_ring"].toBool());
    const QJsonArray sections = diagnosis["sections"].toArray();
    // The streamed text is evaluated only when the assertion fails, so the extra run of the
    // program costs nothing in a passing test.
    ASSERT_EQ(sections.size(), 1) << calc_process::RunCalc(
                                         kDesign +
                                         QStringList{"--measured", dir.filePath("i.s2p") + "," +
                                                                       dir.filePath("q.s2p")})
                                         .out;
    EXPECT_EQ(sections[0].toObject()["section"].toInt(), 3);
    // The sign is that of the RC product: 3 % low reads as -3, although the section's frequency
    // went up.
    EXPECT_NEAR(sections[0].toObject()["rc_error_pct"].toDouble(), -3.0, 0.5);

    // The same measurement without "-f json", to check the printed table, where the sign becomes
    // the word "low" and the parts to look at are named by section number.
    const calc_process::Run table = RunCalc(
        kDesign + QStringList{"--measured", dir.filePath("i.s2p") + "," + dir.filePath("q.s2p")});
    EXPECT_NE(table.out.find("Measured (network analyser)"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\nDiagnosis "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find(" section 3: RC "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find(" % low, ±"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("check R3_0…R3_3 and C3_0…C3_3"), std::string::npos) << table.out;
}

// Appends the lowest bytes of value, least significant first, as WAV fields need: 0x1234 in 2
// bytes becomes 34 12. Higher bytes are dropped, which lets a negative sample cast to unsigned
// keep its two's complement form in 3 bytes.
void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A stereo 24-bit PCM WAV, written here field by field.
std::string Wav24(const std::vector<double>& left, const std::vector<double>& right, int rate)
{
    // Six bytes a frame, counted from left alone; right must be at least as long, since the loop
    // below reads both at the same index.
    const auto data = static_cast<std::uint32_t>(left.size() * 6);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8 gives 36, plus the
    // samples.
    PutLittle(out, 36 + data, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 2, 2);
    PutLittle(out, static_cast<std::uint32_t>(rate), 4);
    PutLittle(out, static_cast<std::uint32_t>(rate) * 6, 4);
    PutLittle(out, 6, 2);
    PutLittle(out, 24, 2);
    out += "data";
    PutLittle(out, data, 4);
    // Full scale 1.0 becomes 8388607, the largest 24-bit value, and -1.0 the bytes 01 00 80.
    // Samples must stay within ±1, as larger ones would wrap. Recording stays near 0.51 at most:
    // amplitude 0.25, times at most 2 for 1 + rho, times 1.015.
    for (std::size_t n = 0; n < left.size(); ++n)
        for (const double v : {left[n], right[n]})
            PutLittle(out, static_cast<std::uint32_t>(std::lround(v * 8388607.0)), 3);
    return out;
}

// The plan's tones (plain bursts: the reading waits for them to settle)
// through the matched ring with section frequencies sectionHz, or straight
// into both inputs (loop), 0.6 s late, the right input 1.5 % louder and 4
// microseconds later than the left.
std::string Recording(const QJsonArray& tones, const std::vector<double>& sectionHz, bool loop)
{
    // The rate must equal that of the planned signal, 48000 Hz when --stimulus-rate is not given;
    // a recording at another rate is refused.
    constexpr int kRate = 48000;
    constexpr double kLate = 0.6, kAmplitude = 0.25;
    const QJsonObject last = tones.last().toObject();
    // Half a second is kept after the last tone, so that the late start cannot cut it off.
    const auto frames = static_cast<std::size_t>(
        (kLate + last["start_s"].toDouble() + last["seconds"].toDouble() + 0.5) * kRate);
    std::vector<double> left(frames), right(frames);
    // The fixed seed gives the same noise on each run, and in the ring's recording and the loop's
    // alike. Its deviation of 1e-5 lies about 88 dB below the tone amplitude of 0.25.
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 1e-5);
    for (std::size_t n = 0; n < frames; ++n) {
        left[n] = noise(random);
        right[n] = noise(random);
    }
    for (const QJsonValue value : tones) {
        const QJsonObject tone = value.toObject();
        const double f = tone["f_hz"].toDouble(), start = kLate + tone["start_s"].toDouble();
        const std::complex<double> rho = ImageRatio(sectionHz, f);
        const std::complex<double> i = loop ? 1.0 : 1.0 + rho;
        // The right input's gain and delay apply in both modes, so the loop recording holds just
        // this error and can serve to remove it from the other. The delay turns the phase in
        // proportion to frequency: 4 microseconds at 6000 Hz are 8.64 degrees.
        const std::complex<double> q =
            (loop ? 1.0 : std::complex<double>(0.0, -1.0) * (1.0 - rho)) *
            std::polar(1.015, -2.0 * std::numbers::pi * f * 4e-6);
        const auto first = static_cast<std::size_t>(std::ceil(start * kRate));
        const auto end = static_cast<std::size_t>((start + tone["seconds"].toDouble()) * kRate);
        for (std::size_t n = first; n < end; ++n) {
            // The phase counts from the tone's own start, so each burst begins at the zero of its
            // sine even when the start falls between two frames.
            const std::complex<double> turn = std::polar(
                kAmplitude, 2.0 * std::numbers::pi * f * (static_cast<double>(n) / kRate - start));
            // Multiplying by the complex gain scales and shifts the tone at once, and the
            // imaginary part is the resulting sine. It is added, since the noise is already there.
            left[n] += (i * turn).imag();
            right[n] += (q * turn).imag();
        }
    }
    return Wav24(left, right, kRate);
}

TEST(MeasureOption, ACalibratedRecordingGivesTheRingsRejection)
{
    const std::vector<double> designed = SectionFrequencies();
    std::vector<double> built = designed;
    built[2] /= 0.97;
    QTemporaryDir dir;
    // The tones are read from the program's plan with its default rate and tone count, which the
    // measuring run below uses as well; other stimulus options in only one of the runs would put
    // the tones elsewhere.
    const QJsonArray tones =
        calc_process::AnalysisOf(kDesign +
                                 QStringList{"--stimulus", dir.filePath("s.wav")})["stimulus"]
            .toObject()["tones"]
            .toArray();
    WriteFile(dir.filePath("rec.wav"), Recording(tones, built, false));
    WriteFile(dir.filePath("loop.wav"), Recording(tones, built, true));
    const QJsonObject measurement =
        calc_process::AnalysisOf(kDesign + QStringList{"--measured", dir.filePath("rec.wav"),
                                                       "--calibration",
                                                       dir.filePath("loop.wav")})["measurement"]
            .toObject();
    EXPECT_TRUE(measurement["calibrated"].toBool());
    const QJsonArray points = measurement["points"].toArray();
    ASSERT_EQ(points.size(), tones.size());
    for (const QJsonValue value : points) {
        const QJsonObject point = value.toObject();
        const double f = point["f_hz"].toDouble();
        // The figure: within 0.3 dB wherever the figure is not a
        // lower bound (a bound may only be below the ring's rejection).
        if (point["lower_bound"].toBool())
            EXPECT_LE(point["rejection_db"].toDouble(), RejectionDb(built, f) + 0.3) << f;
        else
            EXPECT_NEAR(point["rejection_db"].toDouble(), RejectionDb(built, f), 0.3)
                << std::setprecision(17) << f;
    }
    const QJsonArray sections = measurement["diagnosis"].toObject()["sections"].toArray();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].toObject()["section"].toInt(), 3);
    EXPECT_NEAR(sections[0].toObject()["rc_error_pct"].toDouble(), -3.0, 0.5);
}

TEST(MeasureOption, RefusalsWriteNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.s2p");
    WriteFile(good, "# Hz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0 0 0\n");
    const QString bad = dir.filePath("bad.s2p");
    WriteFile(bad, "! analyser\n# Hz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0\n");
    const QString other = dir.filePath("other.s2p");
    WriteFile(other, "# Hz S RI\n100 0 0 1 0 0 0 0 0\n300 0 0 1 0 0 0 0 0\n");
    const QString text = dir.filePath("text.wav");
    WriteFile(text, "id,kind,value\n");
    const QString stimulus = dir.filePath("out.wav");
    const struct
    {
        QStringList arguments;
        // Without the program's name and the line end, which the loop adds before comparing the
        // whole of the error output.
        std::string message;
    } cases[] = {
        {{"--measured", good + "," + bad},
         "--measured " + bad.toStdString() + ": line 4: expected a frequency and 8 numbers"},
        {{"--measured", good + "," + other},
         "--measured " + good.toStdString() + "," + other.toStdString() +
             ": the two files hold different frequencies"},
        {{"--measured", text}, "--measured " + text.toStdString() + ": not a WAV file"},
        {{"--measured", dir.filePath("none.wav")},
         "--measured " + dir.filePath("none.wav").toStdString() +
             ": cannot read the file: No such file or directory"},
        {{"--measured", "rec.flac"},
         "--measured: expected a recording, REC.wav, or two Touchstone files, I.s2p,Q.s2p"},
        {{"--topology", "allpass", "--measured", good + "," + good},
         "--measured: does not apply to --topology allpass, which is not the RC ring"},
        {{"--stimulus-rate", "22050"}, "--stimulus-rate: expected 44100, 48000, 96000 or 192000"},
        {{"--stimulus-tones", "1"},
         "--stimulus-tones: Please enter an integer between 2 and 2000."},
        {{"--calibration", "loop.wav"}, "--calibration: needs --measured with a recording"},
    };
    for (const auto& row : cases) {
        // Each refused command also asks for a stimulus file, so its absence afterwards shows that
        // the options and the measured files are judged before anything is written. All rows share
        // one path: a file left by one row would fail the later ones too.
        const calc_process::Run run = RunCalc(row.arguments + QStringList{"--stimulus", stimulus});
        EXPECT_EQ(2, run.exitCode) << row.message;
        EXPECT_EQ("quadrature-calc: " + row.message + "\n", run.err);
        EXPECT_EQ("", run.out);
        EXPECT_FALSE(QFile::exists(stimulus)) << row.message;
    }
    // The signal's options alone ask for a signal or a recording.
    const calc_process::Run alone = RunCalc({"--stimulus-tones", "5"});
    EXPECT_EQ(2, alone.exitCode);
    EXPECT_EQ(
        "quadrature-calc: --stimulus-tones: needs --stimulus or --measured with a recording\n",
        alone.err);
}

// The refusals of a measurement and the line naming a detuned section in
// Russian with --language ru: each reason in the catalogue's Russian, the
// option and the path as given; English unchanged without the option.
TEST(MeasureOption, RefusalsAndTheDiagnosisInRussian)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.s2p");
    WriteFile(good, "# Hz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0 0 0\n");
    const QString bad = dir.filePath("bad.s2p");
    WriteFile(bad, "! analyser\n# Hz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0\n");
    const QString other = dir.filePath("other.s2p");
    WriteFile(other, "# Hz S RI\n100 0 0 1 0 0 0 0 0\n300 0 0 1 0 0 0 0 0\n");
    const QString text = dir.filePath("text.wav");
    WriteFile(text, "id,kind,value\n");
    const QString fast = dir.filePath("fast.wav");
    // The program's own signal stands in for a recording. It is a valid WAV file, so the refusal
    // can only come from its 96000 Hz against the default 48000 Hz, and the test stops here if it
    // was not made.
    ASSERT_EQ(RunCalc(kDesign + QStringList{"--stimulus", fast, "--stimulus-rate", "96000",
                                            "--stimulus-tones", "4"})
                  .exitCode,
              0);
    const std::string none = dir.filePath("none.wav").toStdString();
    // A folder whose name ends in .wav passes as the name of a recording, so the refusal comes
    // from reading it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));
    const std::string folder = dir.filePath("folder.wav").toStdString();
    const struct
    {
        QStringList arguments;
        std::string english;
        std::string russian;
    } cases[] = {
        {{"--measured", good + "," + bad},
         "--measured " + bad.toStdString() + ": line 4: expected a frequency and 8 numbers",
         "--measured " + bad.toStdString() + ": строка 4: ожидаются частота и 8 чисел"},
        {{"--measured", good + "," + other},
         "--measured " + good.toStdString() + "," + other.toStdString() +
             ": the two files hold different frequencies",
         "--measured " + good.toStdString() + "," + other.toStdString() +
             ": в двух файлах разные частоты"},
        {{"--measured", text},
         "--measured " + text.toStdString() + ": not a WAV file",
         "--measured " + text.toStdString() + ": это не файл WAV"},
        {{"--measured", fast},
         "--measured " + fast.toStdString() +
             ": recorded at 96000 Hz, the signal's rate is 48000 Hz",
         "--measured " + fast.toStdString() +
             ": записано с частотой 96000 Гц, а частота сигнала — 48000 Гц"},
        {{"--measured", QString::fromStdString(none)},
         "--measured " + none + ": cannot read the file: No such file or directory",
         "--measured " + none + ": не удаётся прочитать файл: его нет"},
        {{"--measured", QString::fromStdString(folder)},
         "--measured " + folder + ": cannot read the file: is a folder",
         "--measured " + folder + ": не удаётся прочитать файл: это папка"},
    };
    for (const auto& row : cases) {
        // The same arguments run in both languages, and the whole error output is compared, so a
        // reason left in English or an altered path fails the row.
        const calc_process::Run english = RunCalc(kDesign + row.arguments);
        EXPECT_EQ(2, english.exitCode) << row.english;
        EXPECT_EQ("quadrature-calc: " + row.english + "\n", english.err);
        const calc_process::Run russian =
            RunCalc(QStringList{"--language", "ru"} + kDesign + row.arguments);
        EXPECT_EQ(2, russian.exitCode) << row.russian;
        EXPECT_EQ("quadrature-calc: " + row.russian + "\n", russian.err);
    }

    // The detuned section in the window's Russian sentence.
    const std::vector<double> designed = SectionFrequencies();
    std::vector<double> built = designed;
    built[2] /= 0.97;
    std::vector<double> hz;
    for (int k = 0; k <= 80; ++k)
        hz.push_back(150.0 * std::pow(40.0, k / 80.0));
    WriteFile(dir.filePath("i.s2p"), S2p(built, hz, 0));
    WriteFile(dir.filePath("q.s2p"), S2p(built, hz, 1));
    const calc_process::Run table =
        RunCalc(QStringList{"--language", "ru"} + kDesign +
                QStringList{"--measured", dir.filePath("i.s2p") + "," + dir.filePath("q.s2p")});
    EXPECT_EQ(0, table.exitCode) << table.err;
    EXPECT_NE(table.out.find(" секция 3: RC ниже на "), std::string::npos) << table.out;
    // The Russian sentence goes from the percentage straight to the parts to check, and the line
    // ends there.
    EXPECT_NE(table.out.find(" %: проверьте R3_0…R3_3 и C3_0…C3_3\n"), std::string::npos)
        << table.out;
}

} // namespace
