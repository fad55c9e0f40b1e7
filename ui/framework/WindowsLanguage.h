// SPDX-License-Identifier: GPL-3.0-or-later
// The language the windows speak, one for the process: the calculator sets
// it, and the analysis module loaded into the same process reads it (each
// holds its own copy of the catalogue, but both see the one application
// object, which keeps it). Russian until set.
#pragma once

#include "Catalogue.h"

#include <functional>

class QObject;

namespace framework {

// The key of the settings the language chosen in a window is remembered
// under, the same for both windows.
inline constexpr char kLanguageSetting[] = "language";

catalogue::Language WindowsLanguage();

// Sets the windows' language, and the caller's catalogue to it.
void SetWindowsLanguage(catalogue::Language language);

// Calls changed whenever the windows' language is set (by either window),
// while receiver lives: each window then speaks it.
void OnWindowsLanguageSet(QObject* receiver, std::function<void()> changed);

} // namespace framework
