/*
 * Turns the first partial-wave entry of each record into one or two sheet rows through XlsxBook.
 * writeXlsx() puts the headers in row 1, then fills a record's row with writeIdentity() and
 * writeWave(); for two waves it also merges the identity columns and fills a second row. Cell
 * errors are not checked here: the book remembers them and save() then returns false.
 */
#include "partialopmxlsx.h"

#include "xlsxbook.h"

#include <QDebug>

namespace {

void writeWave(XlsxBook &book, int row, const OpmWaveValue &wave, int passState)
{
    book.writeStateText(row, 4, wave.wavelength, passState);
    book.writeTexts(row, 5,
                    {wave.power + wave.powerUnit, wave.ref, wave.linearPower + wave.linearUnit,
                     wave.frequency});
}

void writeIdentity(XlsxBook &book, int row, const OpmItemData &record)
{
    book.writeTexts(row, 1, {record.number, record.name, record.time});
}

} // namespace

PartialOpmXlsx::PartialOpmXlsx(QObject *parent)
    : QObject(parent)
{
}

bool PartialOpmXlsx::writeXlsx(const QList<OpmItemData> &records, const QString &dirPath)
{
    // Same title and suffix as the single-wave report: both hold single-wave readings.
    XlsxBook book(dirPath, tr("OPM single wave datas"));
    book.writeTexts(1, 1,
                    {tr("No."), tr("Name"), tr("Date time"), tr("Wavelength(nm)"), tr("Power(lg)"),
                     QStringLiteral("REF(dBm)"), tr("Power(W)"), tr("Freqency(Hz)")});
    // A two-row record pushes every later record one row further down; a record with no
    // usable wave count keeps its row, left empty.
    int twoRowRecords = 0;
    for (int i = 0; i < records.size(); ++i) {
        const OpmItemData &record = records.at(i);
        // Row 1 holds the headers. With wave counts 2 and 1, the first record takes rows 2 and 3
        // and the second lands on 2 + 1 + 1 = 4.
        const int row = 2 + i + twoRowRecords;
        qDebug() << "rowNum" << row;
        if (record.partialWaves.isEmpty())
            continue;
        const PartialOpmWaveValue &partial = record.partialWaves.first();
        if (partial.waveCount != 1 && partial.waveCount != 2)
            continue;
        writeIdentity(book, row, record);
        writeWave(book, row, partial.first, partial.firstState);
        if (partial.waveCount == 2) {
            // Merging already puts blank cells into row + 1, and rows must be written in ascending
            // order, so row has to be complete before this point.
            book.mergeColumn(1, row, row + 1, record.number);
            book.mergeColumn(2, row, row + 1, record.name);
            book.mergeColumn(3, row, row + 1, record.time);
            writeIdentity(book, row + 1, record);
            writeWave(book, row + 1, partial.second, partial.secondState);
            ++twoRowRecords;
        }
    }
    return book.save(QStringLiteral("-Single.xlsx"));
}
