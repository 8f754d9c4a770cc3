#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One report workbook with one worksheet, as all report writers lay it out: every cell has a
// thin border on four sides and is centred both ways; pass-state cells also have a solid fill.
//
// Rows and columns are counted from 1, as a spreadsheet shows them ("A1" is row 1, column 1).
// Rows are streamed to disk as they are written, so rows must be written in ascending order;
// within the current row, columns may come in any order and a later write replaces a cell.
//
// The workbook is written to a hidden name in the target folder and renamed into place only
// when it is complete, so a failed save never leaves a partial report behind.
class XlsxBook
{
public:
    XlsxBook(const QString &dirPath, const QString &sheetTitle);
    ~XlsxBook();

    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // Writes texts side by side from firstColumn on.
    void writeTexts(int row, int firstColumn, const QStringList &texts);
    void writeText(int row, int column, const QString &text);
    // The fill follows the pass state: 0 pass, 2 not pass, 1 warn, anything else white.
    void writeStateText(int row, int column, const QString &text, int passState);
    void writeNumber(int row, int column, double value);
    // Joins rows firstRow..lastRow of one column into one cell showing the first row's text.
    // Call it after firstRow is complete and before anything is written below it.
    void mergeColumn(int column, int firstRow, int lastRow, const QString &text);

    // Saves as dirPath/yyyy-MM-dd-HH-mm-ss<suffix>, the time being taken now; an existing
    // file of that name is replaced. False if any cell could not be stored or the file could
    // not be written; the folder is then left as it was.
    bool save(const QString &suffix);

private:
    struct WorkbookCloser
    {
        QByteArray scratchDir;
        void operator()(lxw_workbook *workbook) const;
    };

    bool reserveTempName(const QString &dirPath);
    lxw_format *stateFormat(int passState);
    void check(int error);

    QString m_tempPath;
    QString m_dirPath;
    QByteArray m_tmpDir; // the library keeps a pointer to it until the workbook is closed
    std::unique_ptr<lxw_workbook, WorkbookCloser> m_workbook;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_plain = nullptr;
    lxw_format *m_states[4] = {};
    bool m_failed = false;
};
