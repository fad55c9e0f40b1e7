// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line: quadrature-calc, run as a function of its arguments, must
// not crash or invoke undefined behaviour; it ends with status 0 (output, no
// message) or 2 (a one-line message, no output), since a write error cannot happen
// in the process; and JSON output is valid JSON whatever the separator. The
// files, the plot and the report a run asks for are returned, never written:
// each names its file and holds something.
//
// The fuzzer runs the program with small work limits (kFuzzLimits), so that
// no input runs long; the limits' own refusals are tried all the same.
//
// Input: the arguments after the program's name, each ended by a NUL byte as
// in the process's argument block (a real argument cannot hold one; bytes
// after the last NUL are one more argument), each decoded as the program
// decodes its own arguments (ArgumentBytes.h: every byte kept). A refusal's
// line shows no control or direction character as it is.
#include "ArgumentBytes.h"
#include "Program.h"
#include "ShownText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr char kProgramName[] = "quadrature-calc";

constexpr WorkLimits kFuzzLimits{256, 257, 65, 2};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

QStringList Arguments(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments{QString::fromLatin1(kProgramName)};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\0', start)) != std::string_view::npos;
         start = end + 1)
        arguments << ArgumentText(input.substr(start, end - start));
    if (start < size)
        arguments << ArgumentText(input.substr(start));
    return arguments;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The toolkit's reader takes an unknown escape as the character itself and
// lets control characters through inside strings; JSON allows neither. This
// scan holds every string of the text to the JSON grammar: no byte below
// 0x20, and no escape but \" \\ \/ \b \f \n \r \t and \u with four hex digits.
bool StringsAreStrict(std::string_view text)
{
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c == '"') {
            inString = false;
        } else if (c == '\\') {
            if (++i == text.size())
                return false;
            const std::string_view simpleEscapes = "\"\\/bfnrt";
            if (text[i] == 'u') {
                for (int digit = 0; digit < 4; ++digit)
                    if (++i == text.size() || !IsHexDigit(text[i]))
                        return false;
            } else if (simpleEscapes.find(text[i]) == std::string_view::npos) {
                return false;
            }
        }
    }
    return !inString;
}

// Valid JSON: the toolkit's reader checks the structure, the numbers and the
// UTF-8; the strings are checked strictly above.
void CheckJson(const std::string& out)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    Check(error.error == QJsonParseError::NoError && document.isObject());
    Check(StringsAreStrict(out));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program runs in an application object that outlives every input;
    // the global pointer keeps it reachable, so it is not reported as a leak.
    static int argc = 1;
    static std::string name = kProgramName;
    static char* argv[] = {name.data(), nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    static_cast<void>(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ProgramResult result = RunProgram(Arguments(data, size), kFuzzLimits);
    if (result.qtHelpAll) {
        Check(result.status == kExitSuccess);
        return 0;
    }
    if (result.status == kExitUsageError) {
        Check(result.out.empty() && !result.err.empty() &&
              result.err.find('\n') == result.err.size() - 1);
        const std::string line = result.err.substr(0, result.err.size() - 1);
        Check(field_rules::ShownEscaped(line) == line);
        return 0;
    }
    Check(result.status == kExitSuccess && result.err.empty());
    for (const OutputFile& file : result.files)
        Check(!file.path.empty() && !file.content.empty());
    if (result.plot)
        Check(!result.plot->path.empty() && !result.plot->built.db.empty());
    if (result.report)
        Check(!result.report->path.empty() && result.report->design.sections > 0 &&
              !result.report->choices.form.empty());
    // Only the JSON output opens with a brace: the table opens with the
    // suppression heading, CSV with its header, help and version with words.
    if (!result.out.empty() && result.out.front() == '{')
        CheckJson(result.out);
    return 0;
}
