// SPDX-License-Identifier: GPL-3.0-or-later
// The part of Qt Core that the command line's option parsing uses, for the
// web page's build, where Qt is not: strings as UTF-16 (so that the
// arguments' escaped bytes read back as on the desktop) and a command-line
// parser with Qt's rules for long and short options and its messages. Only
// what cli/ calls is here.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using qsizetype = std::ptrdiff_t;

class QChar
{
public:
    constexpr QChar(char16_t unit = 0) : m_unit(unit) {}
    constexpr char16_t unicode() const { return m_unit; }
    constexpr bool isHighSurrogate() const { return m_unit >= 0xD800 && m_unit <= 0xDBFF; }

private:
    char16_t m_unit;
};

class QLatin1Char
{
public:
    constexpr explicit QLatin1Char(char c) : m_c(c) {}
    constexpr char toLatin1() const { return m_c; }

private:
    char m_c;
};

class QString
{
public:
    QString() = default;
    QString(const char* utf8) : QString(fromUtf8(utf8, -1)) {}
    QString(QChar c) : m_units(1, c.unicode()) {}
    QString(QLatin1Char c) : m_units(1, static_cast<unsigned char>(c.toLatin1())) {}

    static QString fromUtf8(const char* data, qsizetype size);
    static QString fromStdString(const std::string& utf8)
    {
        return fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    static QString fromLatin1(const char* text);
    // UTF-8; an unpaired surrogate becomes U+FFFD, as in Qt.
    std::string toStdString() const;

    qsizetype size() const { return static_cast<qsizetype>(m_units.size()); }
    bool isEmpty() const { return m_units.empty(); }
    QChar operator[](qsizetype i) const { return m_units[static_cast<std::size_t>(i)]; }
    QString mid(qsizetype position, qsizetype n = -1) const;
    bool startsWith(const QString& prefix) const
    {
        return m_units.compare(0, prefix.m_units.size(), prefix.m_units) == 0;
    }

    QString& operator+=(const QString& other)
    {
        m_units += other.m_units;
        return *this;
    }
    friend QString operator+(QString a, const QString& b) { return a += b; }
    friend bool operator==(const QString& a, const QString& b) = default;

private:
    std::u16string m_units;
};

#define QStringLiteral(text) QString(text)

class QStringList : public std::vector<QString>
{
public:
    using std::vector<QString>::vector;
    QStringList& operator<<(const QString& text)
    {
        push_back(text);
        return *this;
    }
    bool isEmpty() const { return empty(); }
    const QString& first() const { return front(); }
    const QString& constLast() const { return back(); }
};

class QCommandLineOption
{
public:
    QCommandLineOption(const QString& name, const QString& description,
                       const QString& valueName = {})
        : QCommandLineOption(QStringList{name}, description, valueName)
    {}
    QCommandLineOption(const QStringList& names, const QString& description,
                       const QString& valueName = {})
        : m_names(names), m_description(description), m_valueName(valueName)
    {}

    const QStringList& names() const { return m_names; }
    const QString& description() const { return m_description; }
    const QString& valueName() const { return m_valueName; }

private:
    QStringList m_names;
    QString m_description;
    QString m_valueName;
};

class QCommandLineParser
{
public:
    void setApplicationDescription(const QString& description) { m_description = description; }
    bool addOption(const QCommandLineOption& option);
    bool addOptions(const std::vector<QCommandLineOption>& options);
    QCommandLineOption addHelpOption();
    QCommandLineOption addVersionOption();

    // Reads arguments (the first is the program's name); false with
    // errorText() for an unknown option or a missing or unexpected value.
    bool parse(const QStringList& arguments);
    QString errorText() const { return m_error; }
    [[noreturn]] void process(const QStringList& arguments);

    bool isSet(const QString& name) const;
    bool isSet(const QCommandLineOption& option) const { return isSet(option.names().first()); }
    QString value(const QString& name) const;
    QString value(const QCommandLineOption& option) const { return value(option.names().first()); }
    QStringList positionalArguments() const { return m_positional; }
    QString helpText() const;

private:
    // The option with the name, or -1.
    qsizetype Find(const QString& name) const;
    // Records option i as given, with its value if it takes one.
    void Give(qsizetype i, const QString& value);

    QString m_description;
    std::vector<QCommandLineOption> m_options;
    std::vector<std::vector<QString>> m_values; // per option, the values given
    std::vector<bool> m_given;
    QStringList m_positional;
    QString m_error;
};

class QCoreApplication
{
public:
    static QString applicationName() { return Name(); }
    static QString applicationVersion() { return Version(); }
    static void setApplicationName(const QString& name) { Name() = name; }
    static void setApplicationVersion(const QString& version) { Version() = version; }

private:
    static QString& Name();
    static QString& Version();
};
