// SPDX-License-Identifier: GPL-3.0-or-later
// The application: runs the calculator window as its one window and ends
// when that window closes.
#pragma once

#include <QApplication>

class CQuadratureApp : public QApplication
{
    Q_OBJECT

public:
    CQuadratureApp(int& argc, char** argv);

    // Runs the calculator window modally. Returns false: there is no
    // message loop after it, the program ends.
    bool InitInstance();
};
