// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLanguage.h"

#include "ToolkitTexts.h"
#include "WindowsLanguage.h"

#include <QCoreApplication>
#include <QSettings>

#include <string_view>

namespace window_language {

namespace {

// Settles the language at start and keeps the choice between runs. ReadLanguageOption turns the
// arguments into a language or a refusal, StartLanguage falls back from that to the settings and
// then to Russian, and Apply hands the result to the windows and the toolkit. Remembered and
// Remember open the settings named by two shared variables on each call, so RememberIn has to run
// before them to redirect them.
constexpr std::string_view kOption = "--language";
const QString kLanguageKey = QLatin1String(framework::kLanguageSetting);

QString g_organisation = QStringLiteral("zeltarin");
QString g_application = QStringLiteral("quadrature");

std::string KnownCodes()
{
    std::string codes;
    for (const catalogue::LanguageInfo& info : catalogue::Languages()) {
        if (!codes.empty())
            codes += ", ";
        codes += info.code;
    }
    return codes;
}

LanguageOption Read(std::string_view code)
{
    if (const auto language = catalogue::FindLanguage(code))
        return {language, {}};
    return {std::nullopt, "unknown language \"" + std::string(code) + "\" for " +
                              std::string(kOption) + "; choose one of: " + KnownCodes()};
}

} // namespace

LanguageOption ReadLanguageOption(int argc, const char* const* argv)
{
    LanguageOption option;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == kOption) {
            if (i + 1 == argc)
                return {std::nullopt, std::string(kOption) + " needs a language: " + KnownCodes()};
            option = Read(argv[++i]);
        } else if (argument.starts_with(kOption) && argument[kOption.size()] == '=') {
            // The index in the test above stays in range: an argument equal to the option went to
            // the first branch, so one that starts with it is longer. "--language=en" leaves "en"
            // here, while "--languages" fails the '=' test and is passed over.
            option = Read(argument.substr(kOption.size() + 1));
        } else {
            continue;
        }
        // A refusal ends the reading at once. Otherwise the loop goes on, so the last of several
        // accepted options wins.
        if (!option.refusal.empty())
            return option;
    }
    return option;
}

void RememberIn(const QString& organisation, const QString& application)
{
    g_organisation = organisation;
    g_application = application;
}

std::optional<catalogue::Language> Remembered()
{
    const QSettings settings(g_organisation, g_application);
    return catalogue::FindLanguage(settings.value(kLanguageKey).toString().toStdString());
}

void Remember(catalogue::Language language)
{
    QSettings settings(g_organisation, g_application);
    settings.setValue(kLanguageKey, QString::fromUtf8(catalogue::Info(language).code.data(),
                                                      static_cast<qsizetype>(
                                                          catalogue::Info(language).code.size())));
}

catalogue::Language StartLanguage(std::optional<catalogue::Language> fromCommandLine)
{
    if (fromCommandLine)
        return *fromCommandLine;
    return Remembered().value_or(catalogue::Language::Russian);
}

void Apply(catalogue::Language language)
{
    framework::SetWindowsLanguage(language);
    // With no application object there is nothing to install the toolkit's texts into; the
    // windows' language is set all the same.
    if (QCoreApplication* app = QCoreApplication::instance())
        InstallToolkitTexts(*app, language);
}

} // namespace window_language
