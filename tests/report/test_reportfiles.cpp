/*
 * Writes .xlsx reports to disk through five report writers and reads them back, checking file
 * names, sheet titles, translated headers, cell texts and what stays behind when a save fails.
 * writeReport hides the writers' different record types behind one enum, so table-driven cases can
 * run the same steps on each of them. A typical case builds a record with the helper functions,
 * saves it into a temporary folder of its own, finds the workbook by its suffix and compares what
 * Sheet::read returns. Failure cases compare folder listings instead, hidden entries included, so
 * that a leftover scratch file counts as an error.
 */
#include "opmxlsx.h"
#include "partialopmxlsx.h"
#include "ponxlsx.h"
#include "realtimexlsx.h"
#include "sheetreader.h"
#include "testrecords.h"
#include "xgponxlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

enum class Writer { Single, Partial, Pon, XGPon, RealTime };
// Lets a Writer travel through the QVariant-based columns of the _data slots, where QFETCH takes
// it out again.
Q_DECLARE_METATYPE(Writer)

// Writes one record (one sample for the real-time report) carrying `text` in its identity.
static bool writeReport(Writer writer, const QString &dir, const QString &text = "1")
{
    switch (writer) {
    case Writer::Single: {
        auto record = identified<OpmItemData>(text);
        record.waves << opmWave("a");
        return OpmXlsx().writeXlsx({record}, dir);
    }
    case Writer::Partial: {
        auto record = identified<OpmItemData>(text);
        record.partialWaves << PartialOpmWaveValue{1, opmWave("a"), 0, {}, 0};
        return PartialOpmXlsx().writeXlsx({record}, dir);
    }
    case Writer::Pon: {
        auto record = identified<PonOpmItemData>(text);
        record.waves << ponWave(0, "a", 0);
        return PonXlsx().writeXlsx({record}, dir);
    }
    case Writer::XGPon: {
        auto record = identified<PonOpmItemData>(text);
        record.waves << ponWave(0, "a", 0);
        return XGPonXlsx().writeXlsx({record}, dir);
    }
    case Writer::RealTime: {
        // This report takes samples instead of identity records, so the text becomes the sample's
        // tag: "1" is stored as wavelength "W1", which fullDisk later looks for in D2.
        OpmWaveValue sample = opmWave(text);
        sample.power = "-80"; // shown as the fixed text "Low"
        return RealTimeXlsx().writeXlsx({QDateTime::currentDateTime()}, {sample}, dir);
    }
    }
    return false;
}

// Marks every translated text with its context: "Context/source".
class ContextMarker : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return QString::fromLatin1(context) + "/" + QString::fromUtf8(sourceText);
    }
    // A plain QTranslator without a loaded catalogue calls itself empty; this one makes its texts
    // on the fly, so it has to say otherwise.
    bool isEmpty() const override { return false; }
};

// A small file system of its own, for running out of space; needs the right to mount. It is
// mounted in a private mount namespace, so nothing of it outlives or leaks out of the test.
class TinyDisk
{
public:
    explicit TinyDisk(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        // The order matters, and && stops at the first step that fails. A new namespace starts
        // with copies of the mounts that may still be shared with the old one, so they are made
        // private, recursively, before the tmpfs is mounted; otherwise the mount could spread back
        // to the system.
        m_mounted = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", m_path.constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~TinyDisk()
    {
        if (m_mounted)
            ::umount(m_path.constData());
    }
    bool isMounted() const { return m_mounted; }
    qint64 usedBytes() const
    {
        struct statvfs info = {};
        ::statvfs(m_path.constData(), &info);
        // Counts blocks, not directory entries, so space held by a deleted but still open file is
        // included. With 4096-byte blocks the 256k disk has 64 of them; if 60 are free, the result
        // is 4 * 4096 = 16384.
        return qint64(info.f_blocks - info.f_bfree) * qint64(info.f_frsize);
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// Lists hidden and system entries too, because a leftover may be hidden. QDir sorts by name by
// default, so the result can be compared directly with namesAroundNow, whose zero-padded stamps
// sort in time order unless the local clock is set back.
static QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Formats to exactly 19 characters, such as 2001-02-03-04-05-06. replacesReportOfSameSecond relies
// on that length when it cuts the stamp off a file name.
static const char StampFormat[] = "yyyy-MM-dd-HH-mm-ss";

// Report names for the seconds around now: whatever second a save falls in, its name is one.
static QStringList namesAroundNow(const QString &suffix)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList names;
    // Seven names, from one second before the call to five after it. A save that takes its stamp
    // later than that misses the prepared names, and the cases built on them fail.
    for (int s = -1; s <= 5; ++s)
        names << now.addSecs(s).toString(StampFormat) + suffix;
    return names;
}

class TestReportFiles : public QObject
{
    Q_OBJECT

private slots:
    void titleAndSuffix_data();
    void titleAndSuffix();
    void translatedInOwnContext_data();
    void translatedInOwnContext();
    void replacesReportOfSameSecond();
    void unusableFolder_data();
    void unusableFolder();
    void finalNameTaken();
    void fullDisk();
    void anyCharacters_data();
    void anyCharacters();
    void textBeyondCellLimit();
};

void TestReportFiles::titleAndSuffix_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("single wave") << Writer::Single << "OPM single wave datas" << "-Single.xlsx";
    // Title and suffix are the same as for the single-wave writer, so this row cannot tell the two
    // apart; translatedInOwnContext does so by the translation context.
    QTest::newRow("partial wave") << Writer::Partial << "OPM single wave datas" << "-Single.xlsx";
    QTest::newRow("PON") << Writer::Pon << "PON OPM datas" << "-PON.xlsx";
    QTest::newRow("XG-PON") << Writer::XGPon << "XG-PON datas" << "-XG-PON.xlsx";
    QTest::newRow("real time") << Writer::RealTime << "OPM real-time values" << "-RT.xlsx";
}

void TestReportFiles::titleAndSuffix()
{
    QFETCH(Writer, writer);
    QFETCH(QString, title);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    QVERIFY(writeReport(writer, dir.path()));
    QCOMPARE(Sheet::read(onlyReport(dir.path(), suffix)).sheetNames, QStringList{title});
}

void TestReportFiles::translatedInOwnContext_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("title");   // as the sheet name shows it
    QTest::addColumn<QStringList>("header"); // "=" marks a fixed text

    const QStringList singleWave{"No.", "Name", "Date time", "Wavelength(nm)", "Power(lg)",
                                 "=REF(dBm)", "Power(W)", "Freqency(Hz)"};
    QStringList xgPon{"No.", "Name", "Date Time"};
    for (const QString k : {"1", "2", "3", "4", "5"})
        xgPon << "Wavelength(nm)" + k << "Power(lg)" + k << "=REF(dBm)" + k << "Power(W)" + k;

    // Sheet names lose "/" and stop at 31 characters.
    QTest::newRow("single wave") << Writer::Single << "-Single.xlsx"
                                 << "OpmXlsx_OPM single wave datas" << singleWave;
    // The marked title "PartialOpmXlsx/OPM single wave datas" has 36 characters. Cut to 31 it
    // loses "datas" but keeps the space before it, so the trailing blank in the expected title is
    // intended.
    QTest::newRow("partial wave") << Writer::Partial << "-Single.xlsx"
                                  << "PartialOpmXlsx_OPM single wave " << singleWave;
    QTest::newRow("PON") << Writer::Pon << "-PON.xlsx" << "PonXlsx_PON OPM datas"
                         << QStringList{"No.", "Name", "Date time", "ONT power(1310nm)",
                                        "ONT power unit", "=ONT REF(dBm)", "OLT power(1490nm)",
                                        "OLT power unit", "=OLT REF(dBm)", "VDO power(1550nm)",
                                        "VDO power unit", "=VDO REF(dBm)"};
    QTest::newRow("XG-PON") << Writer::XGPon << "-XG-PON.xlsx" << "XGPonXlsx_XG-PON datas" << xgPon;
    QTest::newRow("real time") << Writer::RealTime << "-RT.xlsx" << "RealTimeXlsx_OPM real-time valu"
                               << QStringList{"No.", "Date", "Time", "Wavelength(nm)",
                                              "Power(dBm)", "Freqency(Hz)"};
}

void TestReportFiles::translatedInOwnContext()
{
    QFETCH(Writer, writer);
    QFETCH(QString, suffix);
    QFETCH(QString, title);
    QFETCH(QStringList, header);
    // The "/" that ContextMarker puts after the context shows as "_" in the sheet name, so the
    // part before the first "_" is the context: "OpmXlsx_OPM single wave datas" gives "OpmXlsx".
    // The header cells keep their "/", so "Name" is expected as "OpmXlsx/Name" and "=REF(dBm)" as
    // plain "REF(dBm)".
    const QString context = title.section('_', 0, 0);
    QStringList expected;
    for (const QString &text : header)
        expected << (text.startsWith('=') ? text.mid(1) : context + "/" + text);

    ContextMarker marker;
    QCoreApplication::installTranslator(&marker);
    QTemporaryDir dir;
    // The result is kept and checked only after the translator is removed: a failing QVERIFY
    // returns at once and would skip the removal.
    const bool written = writeReport(writer, dir.path());
    QCoreApplication::removeTranslator(&marker);
    QVERIFY(written);

    const Sheet sheet = Sheet::read(onlyReport(dir.path(), suffix));
    QCOMPARE(sheet.sheetNames, QStringList{title});
    QCOMPARE(sheet.rowTexts(1, 1, expected.size()), expected);
    // The power text must come out the same with a translator installed; a translated one would
    // read "RealTimeXlsx/Low".
    if (writer == Writer::RealTime)
        QCOMPARE(sheet.text("E2"), QString("Low"));
}

void TestReportFiles::replacesReportOfSameSecond()
{
    QTemporaryDir dir;
    const QDateTime before = QDateTime::currentDateTime();
    const QStringList names = namesAroundNow("-Single.xlsx");
    // Occupies each name the save may choose, so it has to replace a file whichever second it
    // falls in. The listing must then be unchanged, and exactly one file must have lost its old
    // content.
    for (const QString &name : names) {
        QFile old(dir.filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    QVERIFY(writeReport(Writer::Single, dir.path(), "new"));
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(entries(dir.path()), names);
    QStringList replaced;
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (file.readAll() != "an older report")
            replaced << name;
    }
    QCOMPARE(replaced.size(), 1);
    // The name is the local time of the save, to the second.
    const QDateTime stamp = QDateTime::fromString(replaced.first().left(19), StampFormat);
    // The stamp has no milliseconds, and secsTo drops fractions of a second. A save at 05.800 is
    // stamped 05; against a "before" of 05.700 the difference of 700 ms counts as 0 and passes,
    // while a stamp of 04 would give 1 and fail.
    QVERIFY(stamp.secsTo(before) <= 0 && stamp.secsTo(after) >= 0);
    QCOMPARE(Sheet::read(dir.filePath(replaced.first())).text("A2"), QString("new"));
}

void TestReportFiles::unusableFolder_data()
{
    QTest::addColumn<QString>("relativePath"); // below a scratch folder that holds "file"
    QTest::addColumn<bool>("removeFirst");

    // Root ignores permission bits, so these folders are unusable for everyone.
    QTest::newRow("below a regular file") << "file/reports" << false;
    QTest::newRow("a regular file") << "file" << false;
    QTest::newRow("a folder that vanished") << "gone" << true;
    QTest::newRow("empty path") << "" << false;
}

void TestReportFiles::unusableFolder()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, removeFirst);
    QTemporaryDir scratch;
    QFile file(scratch.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty row has to stay an empty path: scratch.filePath("") would name the scratch folder
    // itself, which can be written to.
    QString path = relativePath.isEmpty() ? QString() : scratch.filePath(relativePath);
    // Creating the folder first proves that the path could exist. The listing is taken after its
    // removal, so a writer that made the folder again would be noticed.
    if (removeFirst) {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(QDir().rmdir(path));
    }
    const QStringList before = entries(scratch.path());

    for (Writer writer : {Writer::Single, Writer::Partial, Writer::Pon, Writer::XGPon,
                          Writer::RealTime})
        QVERIFY(!writeReport(writer, path));
    QCOMPARE(entries(scratch.path()), before);
    QCOMPARE(QFileInfo(scratch.filePath("file")).size(), 0);

    // The next export into a usable folder goes through.
    QTemporaryDir usable;
    QVERIFY(writeReport(Writer::Single, usable.path()));
    QVERIFY(!onlyReport(usable.path(), "-Single.xlsx").isEmpty());
}

void TestReportFiles::finalNameTaken()
{
    // A folder under the report's name cannot be replaced: the save fails and the finished
    // workbook does not stay behind under its hidden name.
    QTemporaryDir dir;
    const QStringList names = namesAroundNow("-PON.xlsx");
    // The folders cover the possible seconds, so the save meets one whatever its stamp. Since
    // entries() shows hidden names, an equal listing afterwards also proves that no scratch file
    // is left.
    for (const QString &name : names)
        QVERIFY(QDir(dir.path()).mkdir(name));
    QVERIFY(!writeReport(Writer::Pon, dir.path()));
    QCOMPARE(entries(dir.path()), names);
}

void TestReportFiles::fullDisk()
{
    // Declared before the disk so that it is destroyed after it: the tmpfs is unmounted first, and
    // the temporary folder can then be removed.
    QTemporaryDir mountPoint;
    TinyDisk disk(mountPoint.path());
    if (!disk.isMounted())
        QSKIP("needs the right to mount a small tmpfs");

    QVERIFY(writeReport(Writer::RealTime, mountPoint.path()));
    const QString small = onlyReport(mountPoint.path(), "-RT.xlsx");
    QVERIFY(!small.isEmpty());
    // Measured with the small report in place, as the level the disk must return to after the
    // failed save.
    const qint64 used = disk.usedBytes();

    QList<QDateTime> times;
    QList<OpmWaveValue> values;
    // Each sample has its own time and texts, and the case counts on 20000 of them needing more
    // than the 256k of the disk.
    for (int k = 0; k < 20000; ++k) {
        times << QDateTime::currentDateTime().addSecs(k);
        values << opmWave(QString::number(k));
    }
    // The library reports the failed write on stderr as well.
    QVERIFY(!RealTimeXlsx().writeXlsx(times, values, mountPoint.path()));
    QCOMPARE(entries(mountPoint.path()), QStringList{QFileInfo(small).fileName()});
    // No scratch file is held open either.
    QCOMPARE(disk.usedBytes(), used);
    // Both saves may fall in the same second and aim at the same name, so the failed one must
    // leave the earlier report intact. The large report starts with tag 0 and would show "W0"
    // here.
    QCOMPARE(Sheet::read(small).text("D2"), QString("W1"));
}

void TestReportFiles::anyCharacters_data()
{
    QTest::addColumn<QString>("text");

    QString controls;
    for (char16_t c = 1; c < 0x20; ++c)
        controls += QChar(c);
    QTest::newRow("C0 controls with tab, line feed and carriage return") << controls;
    // The NUL is added as a QChar because a string literal converted to QString would end at it.
    QTest::newRow("NUL inside") << QString("a") + QChar(0) + "b";
    QTest::newRow("U+FFFE and U+FFFF") << QString("x") + QChar(0xFFFE) + QChar(0xFFFF);
    QTest::newRow("unpaired surrogates") << QString(QChar(0xD800)) + "x" + QChar(0xDC00);
    QTest::newRow("DEL and C1 controls") << QString("\x7f") + QChar(0x85) + QChar(0x9F);
    // Workbooks write special characters as _xHHHH_, so an unprotected "_x0041_" would come back
    // as "A". "_x12_" has too few digits for an escape and must also survive as typed.
    QTest::newRow("text shaped like an escape") << "_x0041_ _x005F_ _x12_";
    QTest::newRow("markup") << "<a href=\"x\">&amp;</a> 'q'";
    QTest::newRow("UTF-8") << QString::fromUtf8("光功率计 Ω µ 🙂");
    QTest::newRow("outer spaces") << "  lead and trail  ";
}

void TestReportFiles::anyCharacters()
{
    QFETCH(QString, text);
    auto record = identified<OpmItemData>("1");
    record.name = text;
    record.waves << opmWave(text);
    QTemporaryDir dir;
    QVERIFY(OpmXlsx().writeXlsx({record}, dir.path()));
    const Sheet sheet = Sheet::read(onlyReport(dir.path(), "-Single.xlsx"));
    // The name cell holds the text alone, so its first character is also the cell's first; the
    // wave cells test the same text behind a letter.
    QCOMPARE(sheet.text("B2"), text);
    QCOMPARE(sheet.text("D2"), "W" + text);
    QCOMPARE(sheet.text("H2"), "F" + text);
}

void TestReportFiles::textBeyondCellLimit()
{
    // A cell holds at most 32767 UTF-16 units; longer texts are cut there, never split
    // inside a character, and the rest of the report is kept.
    const QString smile = QString::fromUtf8("🙂");
    auto records = QList<OpmItemData>{identified<OpmItemData>("1"), identified<OpmItemData>("2"),
                                      identified<OpmItemData>("3")};
    records[0].name = QString(40000, 'a');
    // The limit applies to the stored form: 6000 * 7 = 42000 units is too long, and 32767 / 7 =
    // 4681 whole escapes fit exactly.
    records[1].name = QString(6000, QChar(1)); // each stored as _x0001_, seven units
    // The emoji takes two units, 32768 in all. A cut at 32767 would keep half of it, so the whole
    // character has to go and 32766 letters remain.
    records[2].name = QString(32766, 'b') + smile;
    QTemporaryDir dir;
    QVERIFY(OpmXlsx().writeXlsx(records, dir.path()));
    const Sheet sheet = Sheet::read(onlyReport(dir.path(), "-Single.xlsx"));
    QCOMPARE(sheet.text("B2"), QString(32767, 'a'));
    QCOMPARE(sheet.text("B3"), QString(32767 / 7, QChar(1)));
    QCOMPARE(sheet.text("B4"), QString(32766, 'b'));
    // The last record's number shows that cutting the texts did not lose or shift rows.
    QCOMPARE(sheet.text("A4"), QString("3"));
}

QTEST_GUILESS_MAIN(TestReportFiles)
#include "test_reportfiles.moc"
