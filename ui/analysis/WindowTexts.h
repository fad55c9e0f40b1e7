// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's texts as the window's widgets take them: a text id looked
// up in the window's language (catalogue/Catalogue.h), as a QString.
#pragma once

#include "Catalogue.h"

#include <QString>

#include <string_view>

namespace analysis_window {

inline QString FromText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text id in the current language; its "%1" .. "%9" are QString::arg's.
inline QString Tr(std::string_view id)
{
    return FromText(catalogue::Tr(id));
}

inline QString TrC(std::string_view context, std::string_view id)
{
    return FromText(catalogue::TrC(context, id));
}

// Speaks the language a program that loads the module asks for by its code
// ("ru", "en"; English for one unknown); none keeps the one spoken.
inline void SpeakLanguage(const char* code)
{
    if (code != nullptr)
        catalogue::SetLanguage(
            catalogue::FindLanguage(code).value_or(catalogue::Language::English));
}

} // namespace analysis_window
