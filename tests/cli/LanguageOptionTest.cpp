// SPDX-License-Identifier: GPL-3.0-or-later
// --language: the command line's help, table and messages in English by
// default and in Russian with --language ru, while every file meant for
// another program stays the same, byte for byte, in either language.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using calc_process::ReadFile;
using calc_process::RunCalc;
using calc_process::WriteFile;

// The first Cyrillic letter of text (U+0400 .. U+04FF), or none.
QString FirstCyrillic(const std::string& text)
{
    // The bytes are decoded from UTF-8 first, because a Cyrillic letter takes two bytes there and
    // no single char could be tested against the range. The letters sought lie in the Basic
    // Multilingual Plane, so each one is a single QChar and surrogate pairs need no handling.
    for (const QChar c : QString::fromStdString(text))
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return QString(c);
    // A null QString stands for "none". Callers test it with isEmpty(), which holds for null,
    // while a found letter gives a string of length 1.
    return {};
}

// A stock for 2 sections of 300 .. 3000 Hz on 10 nF, six resistors near each
// section's 28.8 and 6.12 kOhm and nine capacitors near 10 nF.
std::string TwoSectionStock()
{
    // The header has to read exactly so, as the program refuses a stock whose first line differs
    // (see header.csv in FileRefusalsInBothLanguages).
    std::string text = "id,kind,value\n";
    // Resistor values are in ohms and capacitor values in nF, so 28700 is 28.7 kOhm. Ids have to
    // differ, since a repeated one is refused. Their prefixes matter as well:
    // UnitsAndSeparatorPerLanguage expects an id of the ra group at R1_0 and one of the c group at
    // C1_0. At four capacitors a section, two sections take eight of the nine.
    for (const char* row :
         {"ra1,R,28700", "ra2,R,28950", "ra3,R,28810", "ra4,R,28600", "ra5,R,29100", "ra6,R,28820",
          "rb1,R,6100",  "rb2,R,6150",  "rb3,R,6090",  "rb4,R,6130",  "rb5,R,6110",  "rb6,R,6160",
          "c1,C,9.9",    "c2,C,10.1",   "c3,C,10.3",   "c4,C,9.7",    "c5,C,10.0",   "c6,C,10.05",
          "c7,C,9.95",   "c8,C,10.2",   "c9,C,9.8"})
        text += std::string(row) + "\n";
    return text;
}

// Runs that show every part of the table and of the messages: each form, the
// tolerances, the yield study, a stock, the help, and refusals and errors.
std::vector<QStringList> VariedRuns(const QString& stock)
{
    // The first entry is an empty list, a run with no options. The caller has to write the stock
    // file before using the list. Successes and refusals are mixed here without expected exit
    // codes, so a test that uses the list can compare runs with each other but cannot assume
    // success.
    return {
        {},
        {"--help"},
        {"-n", "5", "--resistors", "E24", "--capacitors", "E12", "--fit", "pairs"},
        {"--drive", "single-ended", "--source-ohm", "600", "--load-ohm", "100000", "--load-nf",
         "0.1"},
        {"--order", "best", "--taper", "optimal", "--capacitors", "E12", "-n", "5"},
        {"--tolerance-r", "1", "--tolerance-c", "5", "--match", "both", "--match-pct", "0.2",
         "--trials", "500", "--threads", "2"},
        {"-n", "4", "--tolerance-r", "1", "--tolerance-c", "2", "--target", "40", "--yield", "90",
         "--trials", "300", "--threads", "2"},
        {"--topology", "allpass", "--tolerance-r", "1", "--trials", "300", "--threads", "2",
         "--opamp-gbw", "1000000"},
        {"--topology", "digital", "-n", "6", "--target", "60", "--coefficient-bits", "12"},
        {"-n", "2", "-c", "10", "--stock", stock, "--source-ohm", "600", "--load-ohm", "100000"},
        {"--spice", "-", "--resistors", "E24"},
        {"--bom", "-", "--tolerance-r", "1", "--resistors", "E24"},
        {"--topology", "digital", "--header", "-"},
        {"--response", "-", "--points", "11"},
        {"-f", "json", "--tolerance-r", "1", "--trials", "200", "--threads", "2"},
        {"--source-ohm", "-1"},
        {"--topology", "digital", "--load-ohm", "1000"},
        {"--yield", "90"},
        {"--stock", "/nonexistent.csv"},
        {"--sections", "x"},
        {"--low", "0"},
        {"--format", "xml"},
        {"--resistors", "E7"},
        {"--plot", "a.txt"},
        {"--matched", "--match", "both"},
        {"--separator", ""},
        {"--no-such-option"},
        {"surplus"},
    };
}

// Runs each command line twice, first without --language and then with --language en. The first
// run is searched for Cyrillic letters and then serves as the reference for the second, so the two
// together cover both the default and the explicit choice.
TEST(LanguageOption, EnglishByDefaultWithoutACyrillicLetter)
{
    // The folder is deleted with its contents when this object goes out of scope, so it has to
    // outlive the runs that read the stock from it.
    QTemporaryDir folder;
    const QString stock = folder.filePath("stock.csv");
    WriteFile(stock, TwoSectionStock());
    for (const QStringList& arguments : VariedRuns(stock)) {
        const calc_process::Run run = RunCalc(arguments);
        EXPECT_TRUE(FirstCyrillic(run.out).isEmpty()) << arguments.join(' ').toStdString() << ":\n"
                                                      << run.out;
        EXPECT_TRUE(FirstCyrillic(run.err).isEmpty()) << arguments.join(' ').toStdString() << ":\n"
                                                      << run.err;
        // English chosen gives the same as none.
        const calc_process::Run english = RunCalc(QStringList{"--language", "en"} + arguments);
        // Equality is a fair demand even for the runs with --trials: the study starts from a fixed
        // number when none is given (the Russian table below shows 1), and its figures must not
        // depend on how two threads share the work. A change that made either vary would fail
        // here, although it has nothing to do with language.
        EXPECT_EQ(english.exitCode, run.exitCode) << arguments.join(' ').toStdString();
        EXPECT_EQ(english.out, run.out) << arguments.join(' ').toStdString();
        EXPECT_EQ(english.err, run.err) << arguments.join(' ').toStdString();
    }
}

// Pins the exact Russian wording. Refusals are compared as the whole of standard error with exit
// code 2. Successful runs exit with 0 and are checked for chosen whole lines of the table or help,
// so other lines may change freely.
TEST(LanguageOption, RussianHelpTableAndMessages)
{
    const struct
    {
        // Given without --language, which the loop below puts in front. In the --capacitors-nf
        // case "10,0" is a list and not a decimal comma: it gives 10 for section 1 and 0 for
        // section 2, and the 0 is below the lower limit of 0.001, hence the refusal that names
        // section 2.
        QStringList arguments;
        int exitCode;
        std::vector<std::string> lines; // each a whole line of standard output
        // The complete text of standard error, with the program's name in front and the final
        // newline, compared for equality and not searched.
        std::string err;
    } cases[] = {
        {{"--format", "xml"}, 2, {}, "quadrature-calc: --format: ожидается table, csv или json\n"},
        {{"--low", "0"},
         2,
         {},
         "quadrature-calc: --low: нижняя граница полосы должна быть больше нуля\n"},
        {{"--source-ohm", "-1"},
         2,
         {},
         "quadrature-calc: --source-ohm: Введите число от 0 до 1000000000.\n"},
        {{"--yield", "90"}, 2, {}, "quadrature-calc: --yield: нужен --target\n"},
        {{"-n", "2", "--capacitors-nf", "10,0"},
         2,
         {},
         "quadrature-calc: --capacitors-nf: секция 2: Введите число от 0.001 до 10000.\n"},
        {{"--resistors", "E7"},
         2,
         {},
         "quadrature-calc: --resistors: ожидается exact, E3, E6, E12, E24, E48, E96 или E192\n"},
        {{"--resistors", "E24"},
         0,
         {"Детали  резисторы E24 (подбор best), конденсаторы given",
          "Схема   возбуждение push-pull, источник 0 Ом, без нагрузки, порядок секций ascending",
          "Секция  R расч. (кОм)  Резистор  C (nF)  F дет. (Гц)  Ошибка (%)"},
         ""},
        {{"--stimulus-rate", "1"},
         2,
         {},
         "quadrature-calc: --stimulus-rate: ожидается 44100, 48000, 96000 или 192000\n"},
        {{"--plot", "a.txt"},
         2,
         {},
         "quadrature-calc: --plot: ожидается имя файла с окончанием .svg или .png\n"},
        {{"--matched", "--match", "both"},
         2,
         {},
         "quadrature-calc: --matched: нельзя задавать вместе с --match\n"},
        {{"--separator", ""}, 2, {}, "quadrature-calc: --separator: ожидается один символ\n"},
        {{"--no-such-option"}, 2, {}, "quadrature-calc: Неизвестный параметр «no-such-option».\n"},
        {{"--help"},
         0,
         {"Параметры:", "  --language <LANG>                 Язык текстов: en (английский) или ru"},
         ""},
        {{"-n", "4", "--tolerance-r", "1", "--trials", "300", "--threads", "2", "--target", "40"},
         0,
         {"Допуски                            R 1 %, C 0 %, равномерное, независимые детали, "
          "испытаний: 300, начальное число 1, точек: 65"},
         ""},
    };
    for (const auto& c : cases) {
        const calc_process::Run run = RunCalc(QStringList{"--language", "ru"} + c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        // Standard error is added to the failure text, since an unexpected refusal explains itself
        // there.
        EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err;
        EXPECT_EQ(run.err, c.err) << what;
        // The newlines on both sides make this a match of a whole line, so "Параметры:" inside a
        // longer line would not count. The one put before run.out lets the very first line of the
        // output match too. Where no lines are listed, as for the refusals, the loop does nothing.
        for (const std::string& line : c.lines)
            EXPECT_NE(("\n" + run.out).find("\n" + line + "\n"), std::string::npos)
                << what << ": no line\n"
                << line << "\nin\n"
                << run.out;
    }
}

// The refusals of a stock file, a stock that cannot fill a section and a
// project file: in Russian with --language ru, in the words the window gives
// the same refusal; unchanged in English without it.
TEST(LanguageOption, FileRefusalsInBothLanguages)
{
    QTemporaryDir folder;
    // Writes a file into the temporary folder and returns its full path, ready to be used as an
    // argument and, for project files, to be repeated in the expected message.
    const auto file = [&folder](const char* name, const std::string& text) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        WriteFile(path, text);
        return path;
    };
    const QString kind = file("kind.csv", "id,kind,value\nr1,X,1000\n");
    const QString twice = file("twice.csv", "id,kind,value\nr1,R,1000\nr1,C,10\n");
    const QString header = file("header.csv", "part,value\n");
    // 2000000000 ohm is twice the limit of 1e9 ohm that the message quotes.
    const QString large = file("large.csv", "id,kind,value\nr1,R,2000000000\n");
    // A valid file with too few parts. Its one capacitor of 10 nF lies within the 5 to 20 nF
    // wanted for section 1, so the message counts 1 left where 4 are needed. There is just one
    // resistor as well, but the refusal speaks of the capacitors.
    const QString few = file("few.csv", "id,kind,value\nr1,R,28800\nc1,C,10\n");
    const QString newer = file("newer.json", R"({"format": "zeltarin-project", "version": 2})");
    const QString syntax = file("syntax.json", "{\n  \"format\": \"zeltarin-project\"\n  \"v\"");
    // The format and version are right here, so that the extra key is the sole reason for the
    // refusal.
    const QString key = file("key.json", R"({"format": "zeltarin-project", "version": 1, "x": 1})");
    const QString notProject = file("other.json", R"({"name": 1})");
    // Deliberately not written. The English message ends in the wording Unix systems use for a
    // missing file, while the Russian one has words of its own.
    const QString none = folder.filePath("none.csv");
    // Fixes the design for the run with few.csv, because the capacitor range in its expected
    // message belongs to 10 nF.
    const QStringList design = {"-n", "2", "--low", "300", "--high", "3000", "--capacitance", "10"};
    // Project refusals name the file after the option, so the cases append the path to this
    // prefix. Stock refusals give the option alone.
    const std::string at = "quadrature-calc: --project: ";
    const struct
    {
        QStringList arguments;
        std::string english;
        std::string russian;
    } cases[] = {
        {{"--stock", kind},
         "quadrature-calc: --stock: line 2: unknown kind (expected R or C)\n",
         "quadrature-calc: --stock: строка 2: неизвестный вид детали (нужно R или C)\n"},
        {{"--stock", twice},
         "quadrature-calc: --stock: line 3: the id is given on an earlier line\n",
         "quadrature-calc: --stock: строка 3: этот номер детали уже есть в строке выше\n"},
        {{"--stock", header},
         "quadrature-calc: --stock: line 1: expected the header id,kind,value\n",
         "quadrature-calc: --stock: строка 1: нужен заголовок id,kind,value\n"},
        {{"--stock", large},
         "quadrature-calc: --stock: line 2: the value is above 1e9 ohm or 1e6 nF\n",
         "quadrature-calc: --stock: строка 2: значение больше 1e9 Ом или 1e6 нФ\n"},
        {{"--stock", none},
         "quadrature-calc: --stock: cannot read the file: No such file or directory\n",
         "quadrature-calc: --stock: не удаётся прочитать файл: его нет\n"},
        {{"--stock", folder.path()},
         "quadrature-calc: --stock: cannot read the file: is a folder\n",
         "quadrature-calc: --stock: не удаётся прочитать файл: это папка\n"},
        {design + QStringList{"--stock", few},
         "quadrature-calc: --stock: section 1 needs 4 capacitors from 5 to 20 nF, the stock has 1 "
         "left there\n",
         "quadrature-calc: --stock: секция 1: нужны 4 конденсатора от 5 до 20 нФ, подходящих в "
         "запасе осталось 1\n"},
        {{"--project", newer},
         at + newer.toStdString() +
             ": made by a newer version of the program (format version 2; this one reads version "
             "1)\n",
         at + newer.toStdString() +
             ": файл создан более новой версией программы (версия формата 2, эта программа "
             "читает версию 1)\n"},
        {{"--project", syntax},
         at + syntax.toStdString() + ": line 3, column 3: unexpected character\n",
         at + syntax.toStdString() + ": строка 3, столбец 3: неожиданный символ\n"},
        {{"--project", key},
         at + key.toStdString() + ": \"x\": unknown key\n",
         at + key.toStdString() + ": \"x\": неизвестный ключ\n"},
        {{"--project", notProject},
         at + notProject.toStdString() +
             ": not a project file (no \"format\": \"zeltarin-project\")\n",
         at + notProject.toStdString() +
             ": это не файл проекта (нет \"format\": \"zeltarin-project\")\n"},
        {{"--project", none},
         at + none.toStdString() + ": cannot read the file: No such file or directory\n",
         at + none.toStdString() + ": файл не удалось прочитать: его нет\n"},
    };
    // Both languages are run on the same files, and both must refuse with exit code 2: the
    // language changes the words, not the outcome.
    for (const auto& c : cases) {
        const std::string what = c.arguments.join(' ').toStdString();
        const calc_process::Run english = RunCalc(c.arguments);
        EXPECT_EQ(english.exitCode, 2) << what;
        EXPECT_EQ(english.err, c.english) << what;
        const calc_process::Run russian = RunCalc(QStringList{"--language", "ru"} + c.arguments);
        EXPECT_EQ(russian.exitCode, 2) << what;
        EXPECT_EQ(russian.err, c.russian) << what;
    }
}

// The language names are matched exactly, so "RU" is refused although "ru" is accepted, and an
// empty value is no way to ask for the default.
TEST(LanguageOption, OtherValuesAreRefused)
{
    for (const QString& value : {QStringLiteral("de"), QStringLiteral("RU"), QString()}) {
        const calc_process::Run run = RunCalc({"--language", value});
        EXPECT_EQ(run.exitCode, 2) << value.toStdString();
        EXPECT_EQ(run.out, "");
        // The refusal itself is in English, as no valid language has been chosen at that point.
        EXPECT_EQ(run.err, "quadrature-calc: --language: expected en or ru\n");
    }
    // A value of another option that looks like --language chooses nothing.
    QTemporaryDir folder;
    // Here --save-project takes "--language" as its value, a file name, and --format xml is then
    // refused in English. A plain search of the arguments for --language would instead take
    // "--format" as the language and complain about that. The working directory is the temporary
    // folder, so that a file of that name could not end up elsewhere.
    const calc_process::Run run = RunCalc({"--save-project", "--language", "--format", "xml"},
                                          {.workingDirectory = folder.path()});
    EXPECT_EQ(run.err, "quadrature-calc: --format: expected table, csv or json\n");
}

// Everything meant for another program reads the same whatever the language.
TEST(LanguageOption, MachineReadableOutputsAreTheSameInBothLanguages)
{
    QTemporaryDir folder;
    const QString stock = folder.filePath("stock.csv");
    WriteFile(stock, TwoSectionStock());
    // Unlike VariedRuns, this list holds runs that have to succeed and print something on standard
    // output, either through -f or through "-" as the file name. A new output format for other
    // programs belongs here as well.
    const std::vector<QStringList> runs = {
        {"-f", "csv"},
        {"-f", "json"},
        {"-f", "json", "-n", "4", "--tolerance-r", "1", "--tolerance-c", "2", "--target", "40",
         "--yield", "90", "--trials", "300", "--threads", "2"},
        {"-f", "json", "--topology", "allpass", "--opamp-gbw", "1000000"},
        {"-f", "json", "--topology", "digital", "--coefficient-bits", "12"},
        {"-f", "json", "-n", "2", "-c", "10", "--stock", stock},
        {"--spice", "-", "--resistors", "E24"},
        {"--bom", "-", "--tolerance-r", "1", "--tolerance-c", "5", "--resistors", "E24"},
        {"--topology", "allpass", "--spice", "-"},
        {"--topology", "digital", "--header", "-", "--coefficient-bits", "16"},
        {"--topology", "digital", "--coefficients", "-"},
        {"--response", "-", "--points", "21"},
        {"-n", "2", "-c", "10", "--stock", stock, "--placement", "-"},
    };
    for (const QStringList& arguments : runs) {
        const calc_process::Run english = RunCalc(arguments);
        const calc_process::Run russian = RunCalc(QStringList{"--language", "ru"} + arguments);
        const std::string what = arguments.join(' ').toStdString();
        EXPECT_EQ(english.exitCode, 0) << what << "\n" << english.err;
        // Guards the comparison below, which two empty outputs would pass without showing
        // anything.
        EXPECT_FALSE(english.out.empty()) << what;
        // An exact comparison, so a translated heading, unit or comment in the output fails it, as
        // would a decimal separator that followed the language.
        EXPECT_EQ(russian.out, english.out) << what;
    }
    // A project file too.
    for (const char* language : {"en", "ru"})
        EXPECT_EQ(RunCalc({"--language", language, "-n", "5", "--tolerance-r", "1", "--target",
                           "45", "--save-project", folder.filePath(QString(language) + ".json")})
                      .exitCode,
                  0);
    // The two projects are saved under different names from the same options. Equal contents
    // therefore also mean that neither the chosen language nor the file's own name is stored in
    // them.
    EXPECT_EQ(ReadFile(folder.filePath("ru.json")), ReadFile(folder.filePath("en.json")));
}

// Units follow each language with the space its usage puts before them:
// "at 3000.0 Hz", "на 3000.0 Гц"; "10.1 nF", "10.1 нФ"; the separator stays
// the locale's or --separator's in both.
TEST(LanguageOption, UnitsAndSeparatorPerLanguage)
{
    QTemporaryDir folder;
    const QString stock = folder.filePath("stock.csv");
    WriteFile(stock, TwoSectionStock());
    // Shared by the English and Russian cases for parts from the stock, so that the unit is what
    // differs between their patterns.
    const QStringList stockRun = {"-n", "2", "-c", "10", "--stock", stock};
    const struct
    {
        QString language;
        QStringList arguments;
        // A regular expression searched for in the whole output. The \n at both ends makes it
        // cover a full line, with nothing allowed after the unit. Numbers are left open as \d+
        // because the wording, spaces and separator are under test, not the results: "\d+\.\d\d"
        // accepts 41.27 but not 41,27, and the cases with -s "," demand the reverse. The fraction
        // of a capacitor is optional, so both 10 and 10.05 fit.
        QString pattern;
    } cases[] = {
        {"en",
         {"--resistors", "E24"},
         R"(\n(Rejection of the parts \(dB\)) +\d+\.\d\d at \d+\.\d Hz\n)"},
        {"ru",
         {"--resistors", "E24"},
         R"(\n(Подавление цепи из деталей \(дБ\)) +\d+\.\d\d на \d+\.\d Гц\n)"},
        {"en",
         {"--resistors", "E24", "-s", ","},
         R"(\nRejection of the parts \(dB\) +\d+,\d\d at \d+,\d Hz\n)"},
        {"ru",
         {"--resistors", "E24", "-s", ","},
         R"(\nПодавление цепи из деталей \(дБ\) +\d+,\d\d на \d+,\d Гц\n)"},
        {"en", stockRun, R"(\nC1_0 +c\d +\d+(\.\d+)? nF\n)"},
        {"ru", stockRun, R"(\nC1_0 +c\d +\d+(\.\d+)? нФ\n)"},
        {"en", stockRun, R"(\nR1_0 +ra\d +\d+ Ohm\n)"},
        {"ru", stockRun, R"(\nR1_0 +ra\d +\d+ Ом\n)"},
        {"en",
         {"--tolerance-r", "1", "--trials", "100", "--target", "30", "--threads", "1"},
         R"(\nYield at 30 dB +\d+\.\d %\n)"},
        {"ru",
         {"--tolerance-r", "1", "--trials", "100", "--target", "30", "--threads", "1"},
         R"(\nВыход годных при 30 дБ +\d+\.\d %\n)"},
        {"ru",
         {"--tolerance-r", "1", "--trials", "100", "--threads", "1"},
         R"(\nМонте-Карло \(дБ\) +среднее \d+\.\d\d, p50 \d+\.\d\d, p10 \d+\.\d\d, )"
         R"(p1 \d+\.\d\d, худшее \d+\.\d\d\n)"},
    };
    for (const auto& c : cases) {
        const calc_process::Run run = RunCalc(QStringList{"--language", c.language} + c.arguments);
        // The output is decoded from UTF-8 before the search, so that the Cyrillic letters of the
        // pattern meet characters and not bytes. On failure the pattern and the full output are
        // printed, as a bare "false" would not show which part of the line differs.
        EXPECT_TRUE(QString::fromStdString(run.out).contains(QRegularExpression(c.pattern)))
            << c.language.toStdString() << ": no " << c.pattern.toStdString() << " in\n"
            << run.out;
    }
}

} // namespace
