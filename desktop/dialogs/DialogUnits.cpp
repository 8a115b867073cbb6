// Base units measured as the platform measures them for dialogs.
#include "desktop/dialogs/DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>

#include <cstdint>

namespace tv {

// Turns dialog units into pixels, using MulDiv and two base units that come from the dialog's font
// or are given directly. With the divisors 4 and 8 used here, half the divisor is added to the
// 64-bit product, or subtracted if it is negative, before the truncating division: 5 units at base
// 6 make 30 / 4 and give 8, -5 give -8.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t p = std::int64_t{a} * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const std::int64_t q = ((p < 0) != (c < 0)) ? (p - half) / c : (p + half) / c;
    return static_cast<int>(q);
}

DialogUnits::DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width over the 52 letters, rounded, as dialogs use it.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average, and adding 1 before halving rounds it: 338 pixels
    // give 13, then 7.
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, m_baseX, 4);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, m_baseY, 8);
}

QFont DialogFontFor(const DialogTemplate& dialogTemplate)
{
    QFont font;
    if (dialogTemplate.font == DialogFont::FixedPitch) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else {
        font = QFont(QStringLiteral("MS Sans Serif"));
        // The hint makes Qt look for another sans serif where the named font is not installed.
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSize(dialogTemplate.pointSize);
    return font;
}

} // namespace tv
