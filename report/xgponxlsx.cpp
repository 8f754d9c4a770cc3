/*
 * Lays out each record as one row: three identity cells, then four cells per wave entry in list
 * order, whatever the entry's kind. The headers go first because the book takes rows in ascending
 * order, and a failed cell write shows up as false from save().
 */
#include "xgponxlsx.h"

#include "xlsxbook.h"

namespace {

// Limits the header only: 3 + 5 * 4 = 23 headed columns.
constexpr int HeaderGroups = 5;

} // namespace

XGPonXlsx::XGPonXlsx(QObject *parent)
    : QObject(parent)
{
}

bool XGPonXlsx::writeXlsx(const QList<PonOpmItemData> &records, const QString &dirPath)
{
    XlsxBook book(dirPath, tr("XG-PON datas"));
    QStringList header{tr("No."), tr("Name"), tr("Date Time")};
    for (int group = 1; group <= HeaderGroups; ++group) {
        const QString number = QString::number(group);
        header << tr("Wavelength(nm)") + number << tr("Power(lg)") + number
               << QStringLiteral("REF(dBm)") + number << tr("Power(W)") + number;
    }
    book.writeTexts(1, 1, header);
    int row = 2;
    for (const PonOpmItemData &record : records) {
        book.writeTexts(row, 1, {record.number, record.name, record.time});
        // Every entry is written, also beyond the five headed groups.
        int column = 4;
        for (const PonWaveValue &wave : record.waves) {
            book.writeText(row, column, wave.wavelength);
            book.writeStateText(row, column + 1, wave.power + wave.powerUnit, wave.state);
            book.writeText(row, column + 2, wave.ref);
            book.writeText(row, column + 3, wave.linearPower + wave.linearUnit);
            // The third entry of a record thus starts at column 4 + 2 * 4 = 12.
            column += 4;
        }
        ++row;
    }
    return book.save(QStringLiteral("-XG-PON.xlsx"));
}
