// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's language for one test's scope: a suite whose texts are
// Russian by default (InRussian.cpp) checks the command line's English words
// this way, and the language before comes back at the scope's end.
#pragma once

#include "Catalogue.h"

namespace testing_support {

class ScopedLanguage
{
public:
    explicit ScopedLanguage(catalogue::Language language) : m_before(catalogue::CurrentLanguage())
    {
        catalogue::SetLanguage(language);
    }
    ~ScopedLanguage() { catalogue::SetLanguage(m_before); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    catalogue::Language m_before;
};

} // namespace testing_support
