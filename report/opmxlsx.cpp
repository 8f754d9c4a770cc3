/*
 * Writes OPM records to a workbook, one row each below a heading row, and returns the result of
 * saving it.
 */
#include "opmxlsx.h"

#include "xlsxbook.h"

OpmXlsx::OpmXlsx(QObject *parent)
    : QObject(parent)
{
}

bool OpmXlsx::writeXlsx(const QList<OpmItemData> &records, const QString &dirPath)
{
    XlsxBook book(dirPath, tr("OPM single wave datas"));
    book.writeTexts(1, 1,
                    {tr("No."), tr("Name"), tr("Date time"), tr("Wavelength(nm)"), tr("Power(lg)"),
                     QStringLiteral("REF(dBm)"), tr("Power(W)"), tr("Freqency(Hz)")});
    int row = 2;
    for (const OpmItemData &record : records) {
        book.writeTexts(row, 1, {record.number, record.name, record.time});
        // Only the first wavelength entry has columns on this sheet.
        if (!record.waves.isEmpty()) {
            const OpmWaveValue &wave = record.waves.first();
            // Fills the last five headings' columns; value and unit join without a space, so
            // -10.00 and dBm give -10.00dBm.
            book.writeTexts(row, 4,
                            {wave.wavelength, wave.power + wave.powerUnit, wave.ref,
                             wave.linearPower + wave.linearUnit, wave.frequency});
        }
        // Advances for a record without waves too, so the next one does not overwrite its row.
        ++row;
    }
    return book.save(QStringLiteral("-Single.xlsx"));
}
