#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// A written report as an independent reader (openpyxl) sees it.
struct SheetCell
{
    QVariant value;     // QString for text cells, double for number cells, invalid when blank
    QString fill;       // "RRGGBB" of a solid fill, empty when unfilled
    QStringList borders; // left, right, top, bottom
    QString horizontal;
    QString vertical;
    bool hidden = false; // covered by a merged range that starts in another cell

    bool isPlainlyFramed() const;
};

struct Sheet
{
    QStringList sheetNames;
    int maxRow = 0;
    int maxColumn = 0;
    QStringList merges;
    QMap<QString, SheetCell> cells; // by reference, "A1"

    // Reads the workbook at path; an empty sheet list means it could not be read.
    static Sheet read(const QString &path);

    QString text(const QString &reference) const;
    // The texts of columns firstColumn..lastColumn (counted from 1) of one row.
    QStringList rowTexts(int row, int firstColumn, int lastColumn) const;
    // Fill colours of the same cells; empty for an unfilled one.
    QStringList rowFills(int row, int firstColumn, int lastColumn) const;
    // References of cells holding a value that lack the thin border on four sides or the
    // centring both ways.
    QStringList badlyFramedCells() const;
};

QString cellReference(int row, int column);

// The one file in dir; fails the current test unless it is alone and its name is a time stamp
// followed by suffix.
QString onlyReport(const QString &dir, const QString &suffix);
