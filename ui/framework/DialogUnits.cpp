// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace framework {

namespace {

// units * base / divisor, rounded half away from zero.
int Scale(int units, int base, int divisor)
{
    // The product is widened before multiplying, so it cannot overflow int. The half takes the
    // product's sign because division truncates toward zero: 7 units at base 6 over 4 give 44 / 4
    // = 11, and -7 give -11.
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Integer steps: a width of 350 gives 13, then 14 / 2 = 7, for a true average of 6.73.
    m_nBaseX = (width / 26 + 1) / 2; // the average of 52 letters, rounded
    m_nBaseY = metrics.height();
}

int DialogUnits::ToPixelsX(int units) const
{
    return Scale(units, m_nBaseX, 4);
}

int DialogUnits::ToPixelsY(int units) const
{
    return Scale(units, m_nBaseY, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy));
}

} // namespace framework
