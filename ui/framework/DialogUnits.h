// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units: a layout measure that follows the dialog font. One horizontal
// unit is a quarter of the font's average width of "A-Z a-z"; one vertical
// unit is an eighth of the font's height.
#pragma once

#include <QFont>
#include <QRect>

namespace framework {

class DialogUnits
{
public:
    explicit DialogUnits(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int cx, int cy) const;

private:
    int m_nBaseX;
    int m_nBaseY;
};

} // namespace framework
