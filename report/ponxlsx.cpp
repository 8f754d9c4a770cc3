#include "ponxlsx.h"

#include "xlsxbook.h"

PonXlsx::PonXlsx(QObject *parent)
    : QObject(parent)
{
}

bool PonXlsx::writeXlsx(const QList<PonOpmItemData> &records, const QString &dirPath)
{
    XlsxBook book(dirPath, tr("PON OPM datas"));
    book.writeTexts(1, 1,
                    {tr("No."), tr("Name"), tr("Date time"),
                     tr("ONT power(1310nm)"), tr("ONT power unit"), QStringLiteral("ONT REF(dBm)"),
                     tr("OLT power(1490nm)"), tr("OLT power unit"), QStringLiteral("OLT REF(dBm)"),
                     tr("VDO power(1550nm)"), tr("VDO power unit"), QStringLiteral("VDO REF(dBm)")});
    int row = 2;
    for (const PonOpmItemData &record : records) {
        book.writeTexts(row, 1, {record.number, record.name, record.time});
        // Each kind (0 ONT, 1 OLT, 2 VDO) has its own three columns, whatever the order of the
        // entries; a later entry of the same kind replaces an earlier one.
        for (const PonWaveValue &wave : record.waves) {
            if (wave.kind < 0 || wave.kind > 2)
                continue;
            const int column = 4 + 3 * wave.kind;
            book.writeStateText(row, column, wave.showDbm ? wave.power : wave.linearPower, wave.state);
            book.writeText(row, column + 1, wave.showDbm ? wave.powerUnit : wave.linearUnit);
            book.writeText(row, column + 2, wave.ref);
        }
        ++row;
    }
    return book.save(QStringLiteral("-PON.xlsx"));
}
