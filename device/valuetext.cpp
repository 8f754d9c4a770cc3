#include "valuetext.h"

#include <cmath>

QString formatPower(float value, int opmMode)
{
    static const float thresholds[] = {-60.0f, -50.0f, -40.0f, -30.0f};
    if (opmMode >= 1 && opmMode <= 4 && value < thresholds[opmMode - 1])
        return QString::number(static_cast<double>(value), 'f', 1);
    // Round in hundredths first so that a value just around zero never shows as "-0.00".
    const double p = static_cast<double>(value * 100.0f);
    const double q = value > 0 ? p + 0.5 : p - 0.5;
    if (std::trunc(q) == 0.0)
        return QStringLiteral("0.00");
    // The hundredths above round in single precision, the text from the exact value: -0.005f is
    // -0.00499999988 and would still print as "-0.00".
    const QString text = QString::number(static_cast<double>(value), 'f', 2);
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

QString formatLinearPower(float value)
{
    const double x = std::fabs(static_cast<double>(value));
    int decimals = 2; // not a number
    if (x < 10)
        decimals = 3;
    else if (x < 100)
        decimals = 2;
    else if (x < 1000)
        decimals = 1;
    else if (x >= 1000)
        decimals = 0;
    return QString::number(static_cast<double>(value), 'f', decimals);
}

QString unitText(uint8_t code)
{
    switch (code) {
    case 0x00: return QStringLiteral("dBm");
    case 0x10: return QStringLiteral("w");
    case 0x11: return QStringLiteral("mw");
    case 0x12: return QStringLiteral("uw");
    case 0x13: return QStringLiteral("nw");
    case 0x20: return QStringLiteral("dB");
    default: return QString();
    }
}
