/*
 * Turns a written workbook into plain values that tests can compare. An external Python script
 * dumps the file as JSON, which is parsed into a Sheet whose cells are keyed by reference such as
 * "B2". The row and frame queries then work on that map alone and never go back to the file. A
 * test usually finds its workbook with onlyReport and passes the path on to Sheet::read.
 */
#include "sheetreader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

// Debian's openpyxl lives with the system interpreter; a python3 earlier on PATH may lack it.
static const char SystemPython[] = "/usr/bin/python3";

bool SheetCell::isPlainlyFramed() const
{
    // The list comparison also demands exactly four entries, so a cell with no border data is not
    // framed.
    return borders == QStringList{QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin")} && horizontal == QLatin1String("center")
        && vertical == QLatin1String("center");
}

Sheet Sheet::read(const QString &path)
{
    QProcess python;
    python.start(QString::fromLatin1(SystemPython), {QStringLiteral(DUMP_SCRIPT), path});
    // Waits at most 60 seconds; a process that never started makes the wait return false as well
    // and ends here.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0) {
        qWarning().noquote() << "reading" << path << "failed:" << python.readAllStandardError();
        return {};
    }
    // Output that is not valid JSON gives an empty object, and so a Sheet without names or cells.
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    Sheet sheet;
    for (const QJsonValue &name : root.value(QStringLiteral("sheets")).toArray())
        sheet.sheetNames << name.toString();
    sheet.maxRow = root.value(QStringLiteral("maxRow")).toInt();
    sheet.maxColumn = root.value(QStringLiteral("maxColumn")).toInt();
    for (const QJsonValue &merge : root.value(QStringLiteral("merges")).toArray())
        sheet.merges << merge.toString();
    const QJsonObject cells = root.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        SheetCell cell;
        // JSON has one number type, so a whole number such as 1 arrives as the double 1.0. Null or
        // any other type leaves the value invalid, which marks the cell as blank.
        const QJsonValue value = entry.value(QStringLiteral("value"));
        if (value.isString())
            cell.value = value.toString();
        else if (value.isDouble())
            cell.value = value.toDouble();
        // A non-solid fill is stored as "pattern " plus its type, so it can equal neither a colour
        // nor the empty text of an unfilled cell.
        const QJsonObject fill = entry.value(QStringLiteral("fill")).toObject();
        if (fill.value(QStringLiteral("type")).toString() == QLatin1String("solid"))
            cell.fill = fill.value(QStringLiteral("rgb")).toString();
        else if (!fill.isEmpty())
            cell.fill = QStringLiteral("pattern ") + fill.value(QStringLiteral("type")).toString();
        for (const QJsonValue &border : entry.value(QStringLiteral("borders")).toArray())
            cell.borders << border.toString();
        cell.horizontal = entry.value(QStringLiteral("horizontal")).toString();
        cell.vertical = entry.value(QStringLiteral("vertical")).toString();
        cell.hidden = entry.value(QStringLiteral("hidden")).toBool();
        sheet.cells.insert(it.key(), cell);
    }
    return sheet;
}

QString Sheet::text(const QString &reference) const
{
    // A reference missing from the map yields a default cell, so absent and blank cells both read
    // as an empty string.
    return cells.value(reference).value.toString();
}

QStringList Sheet::rowTexts(int row, int firstColumn, int lastColumn) const
{
    QStringList texts;
    for (int column = firstColumn; column <= lastColumn; ++column)
        texts << text(cellReference(row, column));
    return texts;
}

QStringList Sheet::rowFills(int row, int firstColumn, int lastColumn) const
{
    QStringList fills;
    for (int column = firstColumn; column <= lastColumn; ++column)
        fills << cells.value(cellReference(row, column)).fill;
    return fills;
}

QStringList Sheet::badlyFramedCells() const
{
    QStringList bad;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it->value.isValid() && !it->isPlainlyFramed())
            bad << it.key();
    }
    return bad;
}

QString cellReference(int row, int column)
{
    QString letters;
    // Columns count from 1 and have no zero digit, hence the c - 1. Column 28 gives 'B' (27 % 26 =
    // 1), then c = 27 / 26 = 1 gives 'A', so "AB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

QString onlyReport(const QString &dir, const QString &suffix)
{
    // Hidden and system files are listed too, so a leftover temporary file beside the report is
    // noticed.
    const QStringList names =
        QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (names.size() != 1) {
        qWarning() << "expected one report in" << dir << "found" << names;
        return {};
    }
    // Escaping makes the dot in a suffix like "-Single.xlsx" match only a dot. The stamp is
    // checked by shape, not as a real date.
    const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d")
                                     + QRegularExpression::escape(suffix) + QLatin1Char('$'));
    if (!pattern.match(names.first()).hasMatch()) {
        qWarning() << "unexpected report name" << names.first();
        return {};
    }
    return dir + QLatin1Char('/') + names.first();
}
