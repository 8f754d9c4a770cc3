#include "xlsxbook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Excel's own limits on a cell text and a sheet name, in UTF-16 units as Excel counts them.
constexpr int MaxCellChars = 32767;
constexpr int MaxSheetNameChars = LXW_SHEETNAME_MAX;

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// "_xHHHH_" is how Excel stores a character that XML cannot carry.
bool looksEscaped(const QString &text, int at)
{
    if (at + 7 > text.size() || text.at(at) != QLatin1Char('_') || text.at(at + 1) != QLatin1Char('x')
        || text.at(at + 6) != QLatin1Char('_'))
        return false;
    for (int i = at + 2; i < at + 6; ++i) {
        if (!isHex(text.at(i)))
            return false;
    }
    return true;
}

// XML 1.0 forbids most control characters, U+FFFE, U+FFFF and unpaired surrogates; a carriage
// return is allowed but a reader turns it into a line feed, so it is escaped too.
bool needsEscape(char16_t u)
{
    if (u < 0x20)
        return u != u'\t' && u != u'\n';
    return u == 0xFFFE || u == 0xFFFF || QChar::isSurrogate(u);
}

// Record texts come from the meter and may hold any character. Characters XML cannot carry
// are stored as _xHHHH_, which Excel reads back as the character; a text that already has
// that shape gets its underscore stored as _x005F_ so it reads back unchanged. Texts beyond
// Excel's cell limit are cut there rather than failing the whole report.
QByteArray cellText(const QString &text)
{
    const bool plain = text.size() <= MaxCellChars
        && std::none_of(text.begin(), text.end(), [](QChar c) {
               return c == QLatin1Char('_') || c.isSurrogate() || needsEscape(c.unicode());
           });
    if (plain)
        return text.toUtf8();

    QString out;
    int chars = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        const bool pair =
            QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const bool escape = !pair && needsEscape(u);
        const bool literal = !escape && looksEscaped(text, i);
        const int width = escape || literal ? 7 : (pair ? 2 : 1);
        if (chars + width > MaxCellChars)
            break;
        chars += width;
        if (escape) {
            out += QString::asprintf("_x%04X_", unsigned(u));
        } else if (literal) {
            out += QLatin1String("_x005F_");
        } else {
            out += text.at(i);
            if (pair)
                out += text.at(++i);
        }
    }
    return out.toUtf8();
}

// Excel refuses sheet names with []:*?/\, leading or trailing apostrophes, control characters
// or more than 31 characters; a translated title must not make the export fail.
QByteArray sheetName(const QString &title)
{
    QString name;
    for (const QChar c : title) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            name += QLatin1Char('_');
        else
            name += c;
    }
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(MaxSheetNameChars);
    if (name.size() > 0 && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Sheet1");
    return name.toUtf8();
}

// The report reaches the disk before it takes its final name, so a power cut cannot leave an
// empty file under that name.
bool syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// When closing fails half-way (a full disk), the library leaves its scratch files open. They
// are unlinked already, so their space in the report folder would stay taken until the
// program ends; what is still open there now is theirs, as nothing else opens files there.
void closeLeftScratchFiles(const QByteArray &scratchDir)
{
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    const QByteArray prefix = scratchDir + '/';
    const QByteArray unlinked(" (deleted)");
    QList<int> leftOpen;
    while (const dirent *entry = ::readdir(fds)) {
        bool isNumber = false;
        const int fd = QByteArray(entry->d_name).toInt(&isNumber);
        if (!isNumber || fd == ::dirfd(fds))
            continue;
        char target[PATH_MAX];
        const ssize_t size = ::readlinkat(::dirfd(fds), entry->d_name, target, sizeof target);
        if (size <= 0)
            continue;
        const QByteArray link(target, int(size));
        if (link.startsWith(prefix) && link.endsWith(unlinked)
            && !link.mid(prefix.size()).contains('/'))
            leftOpen << fd;
    }
    ::closedir(fds);
    for (int fd : leftOpen)
        ::close(fd);
}

// Closing writes the file and frees the workbook, whatever the outcome.
lxw_error closeWorkbook(lxw_workbook *workbook, const QByteArray &scratchDir)
{
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        closeLeftScratchFiles(scratchDir);
    return closed;
}

} // namespace

void XlsxBook::WorkbookCloser::operator()(lxw_workbook *workbook) const
{
    // Discarding with lxw_workbook_free would leave the row scratch file open (and its disk
    // space taken) until the program ends; closing releases it. What closing writes goes to
    // the hidden name, which the owner removes right after.
    closeWorkbook(workbook, scratchDir);
}

XlsxBook::XlsxBook(const QString &dirPath, const QString &sheetTitle)
    : m_dirPath(dirPath)
{
    if (dirPath.isEmpty() || !reserveTempName(dirPath)) {
        m_failed = true;
        return;
    }
    // Rows go straight to a scratch file instead of memory. The scratch files live in the
    // target folder, so a full disk there shows as a failed save instead of a silently
    // truncated sheet; the library unlinks them as soon as they are created.
    m_tmpDir = QFile::encodeName(QFileInfo(dirPath).canonicalFilePath());
    if (m_tmpDir.isEmpty()) { // the folder went away meanwhile
        m_failed = true;
        return;
    }
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpDir.data();
    m_workbook = {workbook_new_opt(QFile::encodeName(m_tempPath).constData(), &options),
                  WorkbookCloser{m_tmpDir}};
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook.get(), sheetName(sheetTitle).constData());
    if (m_sheet)
        m_plain = workbook_add_format(m_workbook.get());
    if (!m_plain) {
        m_failed = true;
        return;
    }
    format_set_border(m_plain, LXW_BORDER_THIN);
    format_set_align(m_plain, LXW_ALIGN_CENTER);
    format_set_align(m_plain, LXW_ALIGN_VERTICAL_CENTER);
}

XlsxBook::~XlsxBook()
{
    m_workbook.reset();
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
}

// Takes a fresh hidden name in the folder by creating the file exclusively; this also proves
// that the folder exists and can be written before any row is built.
bool XlsxBook::reserveTempName(const QString &dirPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = dirPath + QStringLiteral("/.report-%1.xlsx.part")
                                           .arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                QLatin1Char('0'));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_tempPath = path;
            return true;
        }
        if (!file.exists())
            return false; // not a name clash: the folder cannot be written
    }
    return false;
}

void XlsxBook::check(int error)
{
    if (error != LXW_NO_ERROR)
        m_failed = true;
}

lxw_format *XlsxBook::stateFormat(int passState)
{
    int slot = 3;
    lxw_color_t colour = 0xFFFFFF;
    if (passState == 0) {
        slot = 0;
        colour = 0x00C800;
    } else if (passState == 2) {
        slot = 2;
        colour = 0xC80000;
    } else if (passState == 1) {
        slot = 1;
        colour = 0xC8C800;
    }
    // One format per colour serves every cell of that state.
    lxw_format *&format = m_states[slot];
    if (!format) {
        format = workbook_add_format(m_workbook.get());
        if (!format) {
            m_failed = true;
            return m_plain;
        }
        format_set_border(format, LXW_BORDER_THIN);
        format_set_align(format, LXW_ALIGN_CENTER);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, colour);
    }
    return format;
}

void XlsxBook::writeTexts(int row, int firstColumn, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        writeText(row, firstColumn + i, texts.at(i));
}

void XlsxBook::writeText(int row, int column, const QString &text)
{
    if (m_sheet)
        check(worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                     cellText(text).constData(), m_plain));
}

void XlsxBook::writeStateText(int row, int column, const QString &text, int passState)
{
    if (m_sheet)
        check(worksheet_write_string(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                     cellText(text).constData(), stateFormat(passState)));
}

void XlsxBook::writeNumber(int row, int column, double value)
{
    if (m_sheet)
        check(worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value,
                                     m_plain));
}

void XlsxBook::mergeColumn(int column, int firstRow, int lastRow, const QString &text)
{
    // The library writes the merged cells itself: the plain format keeps their borders and
    // centring. Rows below firstRow are written by the caller afterwards and replace the blank
    // cells the merge leaves there.
    if (m_sheet)
        check(worksheet_merge_range(m_sheet, lxw_row_t(firstRow - 1), lxw_col_t(column - 1),
                                    lxw_row_t(lastRow - 1), lxw_col_t(column - 1),
                                    cellText(text).constData(), m_plain));
}

bool XlsxBook::save(const QString &suffix)
{
    if (m_failed)
        return false;
    const QString fileName = m_dirPath + QLatin1Char('/')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")) + suffix;
    const lxw_error closed = closeWorkbook(m_workbook.release(), m_tmpDir);
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR || !syncToDisk(m_tempPath))
        return false;
    // rename() replaces an existing report of the same name in one step.
    if (std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(fileName).constData()) != 0)
        return false;
    m_tempPath.clear();
    return true;
}
