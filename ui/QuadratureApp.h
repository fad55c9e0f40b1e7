// SPDX-License-Identifier: GPL-3.0-or-later
// The application: runs the calculator window as its one window and ends
// when that window closes.
#pragma once

#include "Catalogue.h"

#include <QApplication>

#include <optional>

class CQuadratureApp : public QApplication
{
    Q_OBJECT

public:
    // Speaks languageOption when given, else the language chosen in the
    // window before, else Russian.
    CQuadratureApp(int& argc, char** argv, std::optional<catalogue::Language> languageOption);

    // Runs the calculator window modally. Returns false: there is no
    // message loop after it, the program ends.
    bool InitInstance();
};
