#include "realtimexlsx.h"

#include "xlsxbook.h"

namespace {

// Readings this far out are shown as the meter's range limits rather than as numbers.
constexpr double LowLimit = -75.5;
constexpr double HighLimit = 49.5;

QString powerText(const QString &power)
{
    const double value = power.toDouble(); // not a number reads as 0
    if (value <= LowLimit)
        return QStringLiteral("Low");
    if (value >= HighLimit)
        return QStringLiteral("High");
    return power;
}

} // namespace

RealTimeXlsx::RealTimeXlsx(QObject *parent)
    : QObject(parent)
{
}

bool RealTimeXlsx::writeXlsx(const QList<QDateTime> &times, const QList<OpmWaveValue> &values,
                             const QString &dirPath)
{
    XlsxBook book(dirPath, tr("OPM real-time values"));
    book.writeTexts(1, 1,
                    {tr("No."), tr("Date"), tr("Time"), tr("Wavelength(nm)"), tr("Power(dBm)"),
                     tr("Freqency(Hz)")});
    // Every sample gets its row, numbered from 1, including the first of the run.
    for (int k = 0; k < values.size(); ++k) {
        const int row = k + 2;
        const QDateTime time = k < times.size() ? times.at(k) : QDateTime();
        const OpmWaveValue &value = values.at(k);
        book.writeNumber(row, 1, k + 1);
        book.writeText(row, 2, time.toString(QStringLiteral("yyyy/MM/dd")));
        book.writeText(row, 3, time.toString(QStringLiteral("HH:mm:ss")));
        book.writeText(row, 4, value.wavelength);
        book.writeText(row, 5, powerText(value.power));
        book.writeText(row, 6, value.frequency);
    }
    return book.save(QStringLiteral("-RT.xlsx"));
}
