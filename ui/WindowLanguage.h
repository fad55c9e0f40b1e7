// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the calculator window: Russian unless a person chose
// otherwise, whatever the system's locale. The choice made in the window is
// remembered in the program's settings; "--language ru|en" on the command
// line overrides it for one run.
#pragma once

#include "Catalogue.h"

#include <QString>

#include <optional>
#include <string>

namespace window_language {

// What the command line asks for: a language, or nothing, or a refusal.
struct LanguageOption
{
    std::optional<catalogue::Language> language;
    std::string refusal; // non-empty when the option is refused
};

// Reads "--language CODE" or "--language=CODE" from the arguments (the
// program's name first); every other argument is left to the toolkit. An
// unknown code, or the option without one, is refused naming the codes known.
LanguageOption ReadLanguageOption(int argc, const char* const* argv);

// The settings the choice is remembered in; the program's own unless a test
// names others.
void RememberIn(const QString& organisation, const QString& application);
// The language chosen in the window before, if any (a value the program does
// not know counts as none).
std::optional<catalogue::Language> Remembered();
void Remember(catalogue::Language language);

// The language to start in: the command line's, else the remembered one,
// else Russian.
catalogue::Language StartLanguage(std::optional<catalogue::Language> fromCommandLine);

// Makes language the language of the program's texts and of the toolkit's.
void Apply(catalogue::Language language);

} // namespace window_language
