// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtCoreStandIn.h"

#include "Catalogue.h"
#include "Utf8.h"

#include <cstdlib>
#include <cstring>

namespace {

// The parser's words in the catalogue's language, as the desktop's parser
// gives them through its translator (cli/ParserTexts.cpp holds the same ids).
QString Words(std::string_view id, const QString& argument)
{
    // Fill puts the argument in the place of %1; callers whose text has no %1 pass an empty
    // string.
    return QString::fromStdString(catalogue::Fill(catalogue::Tr(id), {argument.toStdString()}));
}

// Stands in for what cannot be converted, in both directions: undecodable bytes read in and
// unpaired surrogates written out.
constexpr char16_t kReplacement = 0xFFFD;

// The second half of a UTF-16 surrogate pair; the first half lies in 0xD800 to 0xDBFF.
bool IsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// A negative size means the text ends at its first zero byte; with a size given, zero bytes inside
// it are kept as characters.
QString QString::fromUtf8(const char* data, qsizetype size)
{
    const std::size_t length = size < 0 ? std::strlen(data) : static_cast<std::size_t>(size);
    QString text;
    for (std::size_t i = 0; i < length;) {
        const field_rules::Utf8Character character =
            field_rules::DecodeUtf8(std::string_view(data + i, length - i));
        char32_t code = character.codePoint;
        const std::size_t n = character.length;
        // A length of 0 marks a byte that starts no valid character. It becomes one U+FFFD and the
        // loop moves on by one byte, without which it would never end.
        if (n == 0) {
            text.m_units += kReplacement;
            ++i;
            continue;
        }
        // A code point above 0xFFFF takes two units. For U+1F600 the remainder is 0xF600: its
        // upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            text.m_units += static_cast<char16_t>(0xD800 + (code >> 10));
            text.m_units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else
            text.m_units += static_cast<char16_t>(code);
        i += n;
    }
    return text;
}

QString QString::fromLatin1(const char* text)
{
    QString result;
    // The cast through unsigned char matters where char is signed: byte 0xE9 would otherwise widen
    // to 0xFFE9 instead of 0x00E9.
    for (; *text != '\0'; ++text)
        result.m_units += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return result;
}

std::string QString::toStdString() const
{
    std::string out;
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        const char16_t unit = m_units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // Joins a pair back into one code point, the reverse of fromUtf8: 0xD83D and 0xDE00 give
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i then skips the low half, which
        // would otherwise be written again as U+FFFD.
        if (high && i + 1 < m_units.size() && IsLow(m_units[i + 1])) {
            field_rules::AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) +
                                             (char32_t{m_units[i + 1]} - 0xDC00));
            ++i;
        } else if (high || IsLow(unit))
            field_rules::AppendUtf8(out, kReplacement);
        else
            field_rules::AppendUtf8(out, unit);
    }
    return out;
}

QString QString::mid(qsizetype position, qsizetype n) const
{
    QString part;
    const auto start = static_cast<std::size_t>(position);
    // A start at or past the end gives an empty string; substr would throw for one past the end.
    // An n longer than the rest is cut to it by substr.
    if (start >= m_units.size())
        return part;
    part.m_units =
        n < 0 ? m_units.substr(start) : m_units.substr(start, static_cast<std::size_t>(n));
    return part;
}

// The three vectors grow together, so one index serves an option, its values and its given mark.
bool QCommandLineParser::addOption(const QCommandLineOption& option)
{
    m_options.push_back(option);
    m_values.emplace_back();
    m_given.push_back(false);
    return true;
}

bool QCommandLineParser::addOptions(const std::vector<QCommandLineOption>& options)
{
    for (const QCommandLineOption& option : options)
        addOption(option);
    return true;
}

QCommandLineOption QCommandLineParser::addHelpOption()
{
    const QCommandLineOption help(QStringList{"h", "help"},
                                  "Displays help on commandline options.");
    addOption(help);
    addOption(QCommandLineOption("help-all", "Displays help including Qt specific options."));
    return help;
}

QCommandLineOption QCommandLineParser::addVersionOption()
{
    const QCommandLineOption version(QStringList{"v", "version"}, "Displays version information.");
    addOption(version);
    return version;
}

// Compares whole names without their dashes, case included; when two options share a name, the one
// added first is found.
qsizetype QCommandLineParser::Find(const QString& name) const
{
    for (std::size_t i = 0; i < m_options.size(); ++i)
        for (const QString& known : m_options[i].names())
            if (known == name)
                return static_cast<qsizetype>(i);
    return -1;
}

// An option without a value name is only marked as given. Values of a repeated option are all
// kept, in order, and value() reads the last.
void QCommandLineParser::Give(qsizetype i, const QString& value)
{
    const auto index = static_cast<std::size_t>(i);
    m_given[index] = true;
    if (!m_options[index].valueName().isEmpty())
        m_values[index].push_back(value);
}

bool QCommandLineParser::parse(const QStringList& arguments)
{
    m_positional.clear();
    m_error = {};
    std::vector<QString> unknown;
    bool optionsEnded = false;
    // Starts after the program's name. Unknown options are gathered and reported together at the
    // end, while a missing or unexpected value returns at once, so its message takes precedence.
    for (std::size_t a = 1; a < arguments.size(); ++a) {
        const QString& argument = arguments[a];
        // A lone "-" is too short to be an option and counts as positional, as does everything
        // after "--".
        if (optionsEnded || argument.size() < 2 || argument[0].unicode() != u'-') {
            m_positional << argument;
            continue;
        }
        // Has to come before the long options, where "--" would be looked up as an option with an
        // empty name.
        if (argument == QString("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument[1].unicode() == u'-') {
            QString name = argument.mid(2);
            QString value;
            bool inlineValue = false;
            // Splits at the first '=' only: "--a=b=c" gives the name a and the value b=c. The
            // value is copied before name is cut short. The flag tells "--a=", an empty value
            // given, from "--a", where the value is still to come.
            for (qsizetype k = 0; k < name.size(); ++k)
                if (name[k].unicode() == u'=') {
                    value = name.mid(k + 1);
                    name = name.mid(0, k);
                    inlineValue = true;
                    break;
                }
            const qsizetype i = Find(name);
            if (i < 0) {
                unknown.push_back(name);
                continue;
            }
            const bool takesValue = !m_options[static_cast<std::size_t>(i)].valueName().isEmpty();
            if (takesValue && !inlineValue) {
                if (a + 1 == arguments.size()) {
                    m_error = Words("Missing value after '%1'.", argument);
                    return false;
                }
                // The next argument is taken whatever it begins with, so a negative number such as
                // -5 can be a value; advancing a keeps it from being read again as an option.
                value = arguments[++a];
            } else if (!takesValue && inlineValue) {
                // Shows the option without its value: for "--help=1" the name's 4 characters and 2
                // dashes leave "--help".
                m_error = Words("Unexpected value after '%1'.", argument.mid(0, name.size() + 2));
                return false;
            }
            Give(i, value);
            continue;
        }
        // Short options, several in one argument; one that takes a value
        // takes the rest of the argument, or the next one.
        for (qsizetype k = 1; k < argument.size(); ++k) {
            const QString name = argument.mid(k, 1);
            const qsizetype i = Find(name);
            if (i < 0) {
                // The letters after an unknown one are still read, so "-xy" can report both.
                unknown.push_back(name);
                continue;
            }
            if (m_options[static_cast<std::size_t>(i)].valueName().isEmpty()) {
                Give(i, {});
                continue;
            }
            // With n taking a value, "-n5" gives 5 and "-n" takes the next argument. Either way
            // the rest of this argument is used up, hence the break below.
            QString value = argument.mid(k + 1);
            if (value.isEmpty()) {
                if (a + 1 == arguments.size()) {
                    m_error = Words("Missing value after '%1'.", QString("-") + name);
                    return false;
                }
                value = arguments[++a];
            }
            Give(i, value);
            break;
        }
    }
    if (unknown.size() == 1)
        m_error = Words("Unknown option '%1'.", unknown.front());
    else if (!unknown.empty()) {
        QString names;
        for (std::size_t i = 0; i < unknown.size(); ++i)
            names += (i > 0 ? QString(", ") : QString()) + unknown[i];
        m_error = Words("Unknown options: %1.", names);
    }
    return unknown.empty();
}

void QCommandLineParser::process(const QStringList&)
{
    std::exit(0);
}

// A name that was never added counts as not set.
bool QCommandLineParser::isSet(const QString& name) const
{
    const qsizetype i = Find(name);
    return i >= 0 && m_given[static_cast<std::size_t>(i)];
}

// The last value wins: after "--n 1 --n 2" this is 2. The result is empty for an option not given
// as well as for an empty value; isSet tells them apart.
QString QCommandLineParser::value(const QString& name) const
{
    const qsizetype i = Find(name);
    if (i < 0 || m_values[static_cast<std::size_t>(i)].empty())
        return {};
    return m_values[static_cast<std::size_t>(i)].back();
}

// Lists the options in the order they were added, as in "-h, --help": one dash for a name of one
// letter, two for a longer one, then the value's name in angle brackets.
QString QCommandLineParser::helpText() const
{
    QString text = Words("Usage: %1", QCoreApplication::applicationName()) + " " +
                   Words("[options]", {}) + "\n" + m_description + "\n\n" + Words("Options:", {}) +
                   "\n";
    for (const QCommandLineOption& option : m_options) {
        QString names;
        for (const QString& name : option.names())
            names += QString(names.isEmpty() ? "" : ", ") + (name.size() == 1 ? "-" : "--") + name;
        if (!option.valueName().isEmpty())
            names += QString(" <") + option.valueName() + ">";
        text += QString("  ") + names + "  " + option.description() + "\n";
    }
    return text;
}

// The local static is built on first use and shared by the getter, which copies it, and the
// setter, which assigns through the reference.
QString& QCoreApplication::Name()
{
    static QString name;
    return name;
}

QString& QCoreApplication::Version()
{
    static QString version;
    return version;
}
