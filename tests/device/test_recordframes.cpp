/*
 * Feeds hand-made answers to the four record and real-time frame parsers and compares the display
 * texts, flags and raw values they store. Payloads come from the answers helpers, pass through
 * parsed(), which wraps them and calls receive(), and are then read from the frame's record or
 * value. The parsers also depend on the shared DevDatas mode, which init() sets to 0 before each
 * test and each data row. Most expectations are tables, so the tests double as a description of
 * the payload layout; the last test uses pseudo-random payloads and checks little more than entry
 * counts.
 */
#include "answers.h"
#include "messagecapture.h"

#include <devdatas.h>
#include <recordframes.h>

#include <QRandomGenerator>
#include <QtTest>

#include <ctime>

using namespace answers;

namespace {

// The single-wave example record: TEST, 2024-03-05 14:07:09, number 42, one wave at 1310 nm.
const QByteArray singleWave = hex("04544553 5407e803 050e0709 002a051e c14570a4 0042695c 29120000 0000010e");
// A real-time payload has no name or number: 7 date-time bytes, then one entry laid out as in a
// single-wave record, 25 bytes in all. Power and REF are c0600000, which is -3.5, with unit 20 for
// dB.
const QByteArray realTime = hex("07e80305 0e070905 1ec06000 00203fa0 000013c0 60000000 00");

// Gives tests that don't care about the header a valid one. Its size is 1 + name length + 9, so 12
// bytes with the default name.
QByteArray header(const QByteArray &name = "R1", quint16 number = 7)
{
    return recordHeader(name, 2024, 3, 5, 14, 7, 9, number);
}

// Returns the caller's own frame, so a reference taken into its record or value stays valid as
// long as that frame lives. A refused answer ends the whole run through qFatal, because QVERIFY
// and QCOMPARE leave the function with a plain return, which doesn't fit one that must return a
// reference.
template <typename F>
F &parsed(F &frame, const QByteArray &payload, quint8 flags = 0)
{
    const ParseResult result = frame.receive(dataAnswer(payload, flags));
    if (result != DataFrame)
        qFatal("test answer not accepted (%d)", int(result));
    return frame;
}

// The texts of one wave in a fixed order, so that a single QCOMPARE covers them all. The brace
// lists in the tables rely on this member order: wavelength, power, its unit, linear power, its
// unit, REF, frequency.
struct WaveTexts
{
    QString wavelength, power, powerUnit, linearPower, linearUnit, ref, frequency;
};

WaveTexts textsOf(const OpmWaveValue &w)
{
    return {w.wavelength, w.power, w.powerUnit, w.linearPower, w.linearUnit, w.ref, w.frequency};
}

bool operator==(const WaveTexts &a, const WaveTexts &b)
{
    return a.wavelength == b.wavelength && a.power == b.power && a.powerUnit == b.powerUnit
        && a.linearPower == b.linearPower && a.linearUnit == b.linearUnit && a.ref == b.ref
        && a.frequency == b.frequency;
}

// Runs the PC in another time zone while it lives.
class PcTimeZone
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. tzset makes
    // the C library read TZ again; changing the variable alone may not reach later local-time
    // conversions.
    explicit PcTimeZone(const QByteArray &zone)
        : wasSet(qEnvironmentVariableIsSet("TZ"))
        , previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on an early return from a failed check too, so one failing row can't leave its zone in
    // force for the next. An unset variable is removed again rather than set to an empty string,
    // which can mean something different to the C library.
    ~PcTimeZone()
    {
        if (wasSet)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the environment a second time, possibly while the first object still
    // needs its zone.
    PcTimeZone(const PcTimeZone &) = delete;
    PcTimeZone &operator=(const PcTimeZone &) = delete;

private:
    const bool wasSet;
    const QByteArray previous;
};

} // namespace

// Lets QFETCH and addColumn carry WaveTexts. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(WaveTexts)

namespace QTest {
// QCOMPARE calls this to print both sides of a mismatch; without it the message would not show the
// texts. QtTest frees the result with delete[], which is why the temporary UTF-8 data is
// duplicated with qstrdup.
template <>
char *toString(const WaveTexts &w)
{
    return qstrdup(QStringList{w.wavelength, w.power, w.powerUnit, w.linearPower, w.linearUnit, w.ref,
                               w.frequency}
                       .join(" | ")
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestRecordFrames : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void singleWaveExample();
    void entriesAreWhole18ByteBlocks_data();
    void entriesAreWhole18ByteBlocks();
    void headerTexts_data();
    void headerTexts();
    void timeWhateverThePcZone_data();
    void timeWhateverThePcZone();
    void opmEntryTexts_data();
    void opmEntryTexts();
    void powerFollowsTheModeAtParseTime();
    void resetKeepsTheRecord();

    void partialWave_data();
    void partialWave();
    void partialWavePassStates_data();
    void partialWavePassStates();
    void partialWaveLog();

    void ponEntries_data();
    void ponEntries();
    void ponEntriesInAnswerOrder();

    void realTimeExample();
    void realTimeHasNoRangeRule();
    void realTimeShortPayload_data();
    void realTimeShortPayload();
    void realTimeOverwritesTheWholeValue();

    void noisePayloads();

private:
    // One instance is shared by all tests and by the parsers, so a mode set in one test would
    // reach the next if init() didn't put it back.
    DevDatas *const datas = DevDatas::instance();
};

void TestRecordFrames::init()
{
    // Under mode 0 the entries below show power with two decimals. Tests that need another mode
    // set it after this point.
    datas->opmMode = 0;
}

void TestRecordFrames::singleWaveExample()
{
    QCOMPARE(singleWave.size(), 32);
    MessageCapture log;
    OpmValueFrame frame;
    const OpmItemData &record = parsed(frame, singleWave).record;
    // The log text is compared exactly, so rewording a debug message in a parser breaks this test.
    QCOMPARE(log.debugLines(), QStringList{"OpmValueFrame parseData"});

    QCOMPARE(record.name, QString("TEST"));
    QCOMPARE(record.time, QString("24/03/05 14:07"));
    QCOMPARE(record.number, QString("42"));
    QCOMPARE(record.waves.size(), 1);
    QVERIFY(record.partialWaves.isEmpty());
    const OpmWaveValue &wave = record.waves.first();
    // REF is "---" although the entry holds 0.0, because REF is shown for dB values and this one
    // is in dBm.
    QCOMPARE(textsOf(wave), (WaveTexts{"1310", "-12.34", "dBm", "58.34", "uw", "---", "270"}));
    QVERIFY(!wave.isDb);
    QVERIFY(!wave.outOfRange);
    QCOMPARE(wave.powerValue, 0.0f); // raw values are kept for real-time samples only
}

void TestRecordFrames::entriesAreWhole18ByteBlocks_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("waves");

    // Must differ from the first entry in every field that is compared, so that a parser reading
    // the same block twice would be caught.
    const QByteArray second = opmEntry(1550, -20.0f, 0x00, 10.0f, 0x12, 0.0f, 1000);
    QTest::newRow("example") << singleWave << 1;
    QTest::newRow("two surplus bytes") << singleWave + hex("0102") << 1;
    // (49 - 14) / 18 = 1 with 17 bytes left over: an entry that lacks just one byte is dropped,
    // not filled up with zeros.
    QTest::newRow("17 surplus bytes") << singleWave + second.left(17) << 1;
    QTest::newRow("second entry") << singleWave + second << 2;
    QTest::newRow("header only") << singleWave.left(14) << 0;
    QTest::newRow("header cut short") << singleWave.left(9) << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    // 11 header bytes + 13 * 18 = 245 bytes. Zeroed entries are counted like others, so a zero
    // wavelength doesn't end the list.
    QTest::newRow("13 entries (largest answer)") << header("N") + QByteArray(13 * 18, '\0') << 13;
}

void TestRecordFrames::entriesAreWhole18ByteBlocks()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, waves);

    OpmValueFrame opm;
    QCOMPARE(parsed(opm, payload).record.waves.size(), waves);
    if (waves == 2)
        QCOMPARE(textsOf(opm.record.waves.at(1)), (WaveTexts{"1550", "-20.00", "dBm", "10.00", "uw", "---", "1000"}));
    // PON entries are also 18 bytes long, so the same payload must give the same count even though
    // the fields inside an entry mean other things.
    PonFrame pon;
    QCOMPARE(parsed(pon, payload).record.waves.size(), waves);
}

void TestRecordFrames::headerTexts_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("number");

    const QByteArray dateAndNumber = u16(2024) + hex("03050e0709") + u16(42);
    // The length is a signed byte: ff is -1 and 80 is -128. Zero or less means no name, shown as
    // "---", and the date starts right after the length byte.
    QTest::newRow("name length 00") << hex("00") + dateAndNumber << "---" << "24/03/05 14:07" << "42";
    QTest::newRow("name length ff") << hex("ff") + dateAndNumber << "---" << "24/03/05 14:07" << "42";
    QTest::newRow("name length 80") << hex("80") + dateAndNumber << "---" << "24/03/05 14:07" << "42";
    // The name text ends at the zero byte, but all 3 announced bytes are skipped. Otherwise the
    // date would be read from the wrong place.
    QTest::newRow("name up to zero byte") << hex("03410042") + dateAndNumber << "A" << "24/03/05 14:07" << "42";
    QTest::newRow("UTF-8 name") << hex("03e6b58b") + dateAndNumber << QString::fromUtf8("\xe6\xb5\x8b")
                                << "24/03/05 14:07" << "42";
    // 7f announces 127 bytes and two are there. The name takes what exists, and the fields after
    // it count as missing: no date, number 0.
    QTest::newRow("name runs past the end") << hex("7f4142") << "AB" << "---" << "0";
    // A positive length with no bytes behind it gives an empty name, not the "---" of a missing
    // one.
    QTest::newRow("name length only") << hex("05") << "" << "---" << "0";
    QTest::newRow("empty payload") << QByteArray() << "---" << "---" << "0";
    // Only the high byte 01 arrives and the low one counts as 0, so the number is 0x0100 = 256.
    QTest::newRow("number cut short") << hex("00") + u16(2024) + hex("03050e0709 01") << "---" << "24/03/05 14:07"
                                      << "256";
    QTest::newRow("number 65535") << header("N", 65535) << "N" << "24/03/05 14:07" << "65535";

    // Impossible dates and times must give "---" rather than roll over to a neighbouring day or
    // hour. Seconds are not displayed but still have to be valid, as the row with second 60 shows.
    // The year is cut to two digits, so 2000 and 2100 both read 00. Year 0 doesn't exist in QDate.
    const struct {
        const char *name;
        int year, month, day, hour, minute, second;
        const char *text;
    } times[] = {
        {"leap day", 2024, 2, 29, 23, 59, 59, "24/02/29 23:59"},
        {"new year 2000", 2000, 1, 1, 0, 0, 0, "00/01/01 00:00"},
        {"year 2100", 2100, 12, 31, 12, 30, 0, "00/12/31 12:30"},
        {"February 30", 2024, 2, 30, 10, 0, 0, "---"},
        {"February 29 of 2023", 2023, 2, 29, 10, 0, 0, "---"},
        {"month 13", 2024, 13, 1, 10, 0, 0, "---"},
        {"month 0", 2024, 0, 1, 10, 0, 0, "---"},
        {"day 0", 2024, 3, 0, 10, 0, 0, "---"},
        {"hour 24", 2024, 3, 5, 24, 0, 0, "---"},
        {"minute 60", 2024, 3, 5, 14, 60, 0, "---"},
        {"second 60", 2024, 3, 5, 14, 7, 60, "---"},
        {"year 0", 0, 3, 5, 14, 7, 9, "---"},
    };
    for (const auto &t : times)
        QTest::newRow(t.name) << recordHeader("T", t.year, t.month, t.day, t.hour, t.minute, t.second, 1) << "T"
                              << t.text << "1";
}

void TestRecordFrames::headerTexts()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, name);
    QFETCH(QString, time);
    QFETCH(QString, number);

    OpmValueFrame opm;
    PartialOpmValueFrame partial;
    PonFrame pon;
    const OpmItemData &a = parsed(opm, payload).record;
    const OpmItemData &b = parsed(partial, payload).record;
    const PonOpmItemData &c = parsed(pon, payload).record;
    // All three record types must decode the header alike, so each payload goes through each of
    // them and any difference fails the same row.
    for (const auto &texts : {QStringList{a.name, a.time, a.number}, QStringList{b.name, b.time, b.number},
                              QStringList{c.name, c.time, c.number}})
        QCOMPARE(texts, (QStringList{name, time, number}));
}

void TestRecordFrames::timeWhateverThePcZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("januaryOffset"); // seconds east of UTC: shows the zone is in force
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("time");

    // Seconds are fixed at 0 as these rows are about the hour and the day.
    const auto stamped = [](int year, int month, int day, int hour, int minute) {
        return recordHeader("T", year, month, day, hour, minute, 0, 1);
    };
    QTest::newRow("UTC") << QByteArray("UTC") << 0 << stamped(2024, 3, 31, 2, 30) << "24/03/31 02:30";
    // Clocks in Berlin went from 02:00 to 03:00 that night, so 02:30 never existed there. A parser
    // that built a local date-time could shift it or call it invalid.
    QTest::newRow("Berlin, hour skipped in spring")
        << QByteArray("Europe/Berlin") << 3600 << stamped(2024, 3, 31, 2, 30) << "24/03/31 02:30";
    QTest::newRow("Berlin, hour repeated in autumn")
        << QByteArray("Europe/Berlin") << 3600 << stamped(2024, 10, 27, 2, 30) << "24/10/27 02:30";
    // The counterpart to the rows around it: a date that exists in no zone must still be refused.
    QTest::newRow("Berlin, February 30") << QByteArray("Europe/Berlin") << 3600 << stamped(2024, 2, 30, 2, 30)
                                         << "---";
    QTest::newRow("New York, hour skipped in spring")
        << QByteArray("America/New_York") << -5 * 3600 << stamped(2024, 3, 10, 2, 15) << "24/03/10 02:15";
    // Samoa left out 30 December 2011 when it moved across the date line, so here a whole day is
    // missing from local time.
    QTest::newRow("Apia, day skipped") << QByteArray("Pacific/Apia") << 13 * 3600 << stamped(2011, 12, 30, 12, 0)
                                       << "11/12/30 12:00";
}

// The meter's clock has no zone: a valid date and time show as they stand, even where the
// PC's zone skips or repeats them.
void TestRecordFrames::timeWhateverThePcZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, januaryOffset);
    QFETCH(QByteArray, payload);
    QFETCH(QString, time);

    // With an unknown zone name the C library tends to fall back to UTC quietly, and the rows
    // would then pass without testing anything.
    QVERIFY2(QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)),
             "the tzdata package is missing");
    const PcTimeZone pcZone(zone);
    // Proves that Qt has taken over the new zone before anything is parsed. The January date
    // avoids the clock changes; New York, for example, must give -18000.
    QCOMPARE(QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), januaryOffset);

    OpmValueFrame opm;
    PartialOpmValueFrame partial;
    PonFrame pon;
    QCOMPARE(parsed(opm, payload).record.time, time);
    QCOMPARE(parsed(partial, payload).record.time, time);
    QCOMPARE(parsed(pon, payload).record.time, time);
}

void TestRecordFrames::opmEntryTexts_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<WaveTexts>("texts");
    QTest::addColumn<bool>("isDb");
    QTest::addColumn<bool>("outOfRange");

    // The limits belong to the out-of-range side: -80 is already Low and 50 already High, while
    // -79.99 and 49.99 are shown as numbers. Out of range, the word replaces the power and the
    // other fields except the wavelength become "---" or empty, here even the frequency 270.
    QTest::newRow("-80 is Low") << opmEntry(1310, -80.0f, 0x00, 1.0f, 0x12, 0.0f, 270)
                                << WaveTexts{"1310", "Low", "", "---", "", "---", "---"} << false << true;
    // The limits hold for dB as well. isDb still records the unit although no unit text is shown.
    QTest::newRow("-95 in dB is Low") << opmEntry(1310, -95.0f, 0x20, 1.0f, 0x12, -3.0f, 270)
                                      << WaveTexts{"1310", "Low", "", "---", "", "---", "---"} << true << true;
    QTest::newRow("50 is High") << opmEntry(1550, 50.0f, 0x00, 1.0f, 0x11, 0.0f, 2000)
                                << WaveTexts{"1550", "High", "", "---", "", "---", "---"} << false << true;
    // Linear power has four significant digits with at most three decimals: 0.001, 1.250, 99.80,
    // 1500. A frequency of 0 shows as "---", and 1 is the first to appear as a number.
    QTest::newRow("-79.99 in range") << opmEntry(1310, -79.99f, 0x00, 0.001f, 0x13, 0.0f, 0)
                                     << WaveTexts{"1310", "-79.99", "dBm", "0.001", "nw", "---", "---"} << false
                                     << false;
    QTest::newRow("49.99 in range") << opmEntry(1310, 49.99f, 0x00, 99.8f, 0x10, 0.0f, 1)
                                    << WaveTexts{"1310", "49.99", "dBm", "99.80", "w", "---", "1"} << false << false;
    QTest::newRow("dB shows REF") << opmEntry(1490, -3.5f, 0x20, 1.25f, 0x13, -3.5f, 0)
                                  << WaveTexts{"1490", "-3.50", "dB", "1.250", "nw", "-3.50", "---"} << true << false;
    // The same entry as the row above except for the unit byte, so the unit alone decides whether
    // REF appears.
    QTest::newRow("dBm hides REF") << opmEntry(1490, -3.5f, 0x00, 1.25f, 0x13, -3.5f, 0)
                                   << WaveTexts{"1490", "-3.50", "dBm", "1.250", "nw", "---", "---"} << false << false;
    // An unknown code leaves the unit text empty and keeps the number. It is not an error and does
    // not affect the range check.
    QTest::newRow("unknown unit codes") << opmEntry(850, 1.0f, 0x01, 1500.0f, 0x7f, 0.0f, 65535)
                                        << WaveTexts{"850", "1.00", "", "1500", "", "---", "65535"} << false << false;
    // Code 00 means dBm in the linear unit field too, because both unit fields use the same codes.
    QTest::newRow("all zero") << QByteArray(18, '\0')
                              << WaveTexts{"0", "0.00", "dBm", "0.000", "dBm", "---", "---"} << false << false;
}

void TestRecordFrames::opmEntryTexts()
{
    QFETCH(QByteArray, entry);
    QFETCH(WaveTexts, texts);
    QFETCH(bool, isDb);
    QFETCH(bool, outOfRange);

    OpmValueFrame frame;
    // value(0) gives a default wave if the list is empty, so a lost entry shows up as a failed
    // comparison instead of an out-of-bounds access.
    const OpmWaveValue wave = parsed(frame, header() + entry).record.waves.value(0);
    QCOMPARE(textsOf(wave), texts);
    QCOMPARE(wave.isDb, isDb);
    QCOMPARE(wave.outOfRange, outOfRange);

    // The partial-wave record builds its first wave by the same rules.
    PartialOpmValueFrame partial;
    QCOMPARE(textsOf(parsed(partial, header() + entry).record.partialWaves.value(0).first), texts);
}

void TestRecordFrames::powerFollowsTheModeAtParseTime()
{
    const QByteArray payload = header() + opmEntry(1310, -55.27f, 0x00, 0.0f, 0x11, 0.0f, 0);
    OpmValueFrame before;
    parsed(before, payload);
    // The mode changes between two parses of the same bytes. The first record must keep "-55.27",
    // since the text is made while parsing and not when it is read; the second rounds to one
    // decimal.
    datas->opmMode = 2;
    OpmValueFrame after;
    parsed(after, payload);
    QCOMPARE(before.record.waves.value(0).power, QString("-55.27"));
    QCOMPARE(after.record.waves.value(0).power, QString("-55.3"));

    PonFrame pon;
    parsed(pon, header() + ponEntry(0, 1310, -55.27f, 0x00, 0.0f, 0x11, 0.0f, 0));
    QCOMPARE(pon.record.waves.value(0).power, QString("-55.3"));
}

void TestRecordFrames::resetKeepsTheRecord()
{
    // Owners replace a record frame after each record because of this.
    OpmValueFrame frame;
    parsed(frame, singleWave);
    frame.reset();
    parsed(frame, singleWave);
    // reset() prepares the frame for another answer but leaves the record filled, so the second
    // parse adds its wave to the first.
    QCOMPARE(frame.record.waves.size(), 2);
}

void TestRecordFrames::partialWave_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("waveCount");
    QTest::addColumn<int>("secondState");
    QTest::addColumn<QString>("secondWavelength");

    // The second wave and its state are filled in for exactly two entries. With one or three they
    // stay at their defaults, while waveCount still tells the real number, so 3 there does not
    // mean that second is usable.
    QTest::newRow("two entries") << 2 << 2 << 1 << "1550";
    QTest::newRow("one entry") << 1 << 1 << 0 << "";
    QTest::newRow("three entries") << 3 << 3 << 0 << "";
}

void TestRecordFrames::partialWave()
{
    QFETCH(int, entries);
    QFETCH(int, waveCount);
    QFETCH(int, secondState);
    QFETCH(QString, secondWavelength);

    QByteArray payload = header("P", 3);
    payload += opmEntry(1310, -10.0f, 0x00, 100.0f, 0x12, 0.0f, 0);
    if (entries > 1)
        payload += opmEntry(1550, -3.5f, 0x20, 1.0f, 0x11, -3.5f, 270);
    if (entries > 2)
        payload += opmEntry(1625, -1.0f, 0x00, 1.0f, 0x11, 0.0f, 0);

    PartialOpmValueFrame frame;
    // 0x21 holds both states: the low half, 1, belongs to the first wave and becomes state 0; the
    // high half, 2, belongs to the second and becomes state 1.
    const OpmItemData &record = parsed(frame, payload, 0x21).record;
    QCOMPARE(record.name, QString("P"));
    QCOMPARE(record.number, QString("3"));
    // This record type uses partialWaves and leaves waves empty, even though both lists sit in the
    // same OpmItemData.
    QVERIFY(record.waves.isEmpty());
    QCOMPARE(record.partialWaves.size(), 1);
    const PartialOpmWaveValue &partial = record.partialWaves.first();
    QCOMPARE(partial.waveCount, waveCount);
    QCOMPARE(partial.firstState, 0);
    QCOMPARE(textsOf(partial.first), (WaveTexts{"1310", "-10.00", "dBm", "100.0", "uw", "---", "---"}));
    QCOMPARE(partial.secondState, secondState);
    QCOMPARE(partial.second.wavelength, secondWavelength);
    if (entries == 2)
        QCOMPARE(textsOf(partial.second), (WaveTexts{"1550", "-3.50", "dB", "1.000", "mw", "-3.50", "270"}));
}

void TestRecordFrames::partialWavePassStates_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("firstState");
    QTest::addColumn<int>("secondState");

    // Each half byte from 1 to 3 becomes state 0 to 2, and other values become 3. The rows 13 and
    // 3f have unequal halves to show which is which: in 0x13 the low 3 gives the first wave state
    // 2, the high 1 gives the second state 0.
    QTest::newRow("00") << 0x00 << 3 << 3;
    QTest::newRow("11") << 0x11 << 0 << 0;
    QTest::newRow("22") << 0x22 << 1 << 1;
    QTest::newRow("33") << 0x33 << 2 << 2;
    QTest::newRow("44") << 0x44 << 3 << 3;
    QTest::newRow("f0") << 0xf0 << 3 << 3;
    QTest::newRow("13") << 0x13 << 2 << 0;
    QTest::newRow("3f") << 0x3f << 3 << 2;
}

void TestRecordFrames::partialWavePassStates()
{
    QFETCH(int, flags);
    QFETCH(int, firstState);
    QFETCH(int, secondState);

    PartialOpmValueFrame frame;
    // Two entries are needed, or the second state would not be read. Zeros will do, as the states
    // come from the answer's flags and not from the entries.
    const QByteArray twoEntries = header() + QByteArray(36, '\0');
    const PartialOpmWaveValue partial = parsed(frame, twoEntries, quint8(flags)).record.partialWaves.value(0);
    QCOMPARE(partial.firstState, firstState);
    QCOMPARE(partial.secondState, secondState);
}

void TestRecordFrames::partialWaveLog()
{
    MessageCapture log;
    PartialOpmValueFrame two;
    parsed(two, header() + QByteArray(36, '\0'), 0x21);
    // The log prints the half bytes as received, 1 and 2, not the states 0 and 1 made from them.
    // The double spaces are part of the expected text.
    QCOMPARE(log.debugLines(), (QStringList{"PartialOpmValueFrame parseData", " swod.wavelenthcount 2",
                                            "passstatus1  1", "passstatus2", "passstatus2  2"}));

    MessageCapture empty;
    PartialOpmValueFrame none;
    // Without entries the first wave is still built, as if from zero bytes, and its state is still
    // read; the log has no lines for the second wave.
    const PartialOpmWaveValue partial = parsed(none, QByteArray(), 0x04).record.partialWaves.value(0);
    QCOMPARE(empty.debugLines(),
             (QStringList{"PartialOpmValueFrame parseData", " swod.wavelenthcount 0", "passstatus1  4"}));
    QCOMPARE(partial.waveCount, 0);
    QCOMPARE(textsOf(partial.first), (WaveTexts{"0", "0.00", "dBm", "0.000", "dBm", "---", "---"}));
}

void TestRecordFrames::ponEntries_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("texts"); // wavelength, power, unit, linear, linear unit, REF
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("showDbm");
    QTest::addColumn<bool>("isDb");
    QTest::addColumn<bool>("inRange");

    // In PON entries unit 01 reads dBm and turns showDbm off, whereas the single-wave parser gives
    // no text for that code. The other units used here leave showDbm on.
    QTest::newRow("unit 1 shows dBm, linear pair")
        << ponEntry(0, 1310, -12.5f, 0x01, 56.2f, 0x12, 0.0f, 0)
        << QStringList{"1310", "-12.50", "dBm", "56.20", "uw", "---"} << 0 << 0 << false << false << true;
    QTest::newRow("dB shows REF") << ponEntry(1, 1490, -3.5f, 0x20, 1.0f, 0x01, -3.5f, 1)
                                  << QStringList{"1490", "-3.50", "dB", "1.000", "dBm", "-3.50"} << 1 << 1 << true
                                  << true << true;
    QTest::newRow("dBm") << ponEntry(2, 1550, 3.0f, 0x00, 2.0f, 0x11, -3.5f, 2)
                         << QStringList{"1550", "3.00", "dBm", "2.000", "mw", "---"} << 2 << 2 << true << false << true;
    // inRange is the opposite sense of outOfRange in the other records. The unit flags and the
    // state are kept even when the texts are replaced.
    QTest::newRow("Low") << ponEntry(0, 1310, -80.0f, 0x20, 2.0f, 0x11, -3.5f, 2)
                         << QStringList{"1310", "Low", "", "---", "", "---"} << 0 << 2 << true << true << false;
    QTest::newRow("High with unit 1") << ponEntry(1, 1490, 60.0f, 0x01, 2.0f, 0x11, 0.0f, 0)
                                      << QStringList{"1490", "High", "", "---", "", "---"} << 1 << 0 << false << false
                                      << false;
    // Kind and state are signed, so negative values must come out as -1 and -2 and not as large
    // positive numbers.
    QTest::newRow("signed kind and state") << ponEntry(-1, 1577, -20.0f, 0x00, 10.0f, 0x12, 0.0f, -2)
                                           << QStringList{"1577", "-20.00", "dBm", "10.00", "uw", "---"} << -1 << -2
                                           << true << false << true;
}

void TestRecordFrames::ponEntries()
{
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, texts);
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(bool, showDbm);
    QFETCH(bool, isDb);
    QFETCH(bool, inRange);

    PonFrame frame;
    const PonWaveValue wave = parsed(frame, header() + entry).record.waves.value(0);
    QCOMPARE((QStringList{wave.wavelength, wave.power, wave.powerUnit, wave.linearPower, wave.linearUnit, wave.ref}),
             texts);
    QCOMPARE(wave.kind, kind);
    QCOMPARE(wave.state, state);
    QCOMPARE(wave.showDbm, showDbm);
    QCOMPARE(wave.isDb, isDb);
    QCOMPARE(wave.inRange, inRange);
}

void TestRecordFrames::ponEntriesInAnswerOrder()
{
    // Kind 0 occurs twice and 7 lies outside the 0 to 2 of the table above: entries are neither
    // sorted, merged nor filtered by kind.
    const QByteArray payload = header("XG", 9) + ponEntry(2, 1550, -1.0f, 0, 0, 0, 0, 0)
                             + ponEntry(0, 1310, -2.0f, 0, 0, 0, 0, 0) + ponEntry(7, 1270, -3.0f, 0, 0, 0, 0, 0)
                             + ponEntry(0, 1311, -4.0f, 0, 0, 0, 0, 0);
    MessageCapture log;
    PonFrame frame;
    const PonOpmItemData &record = parsed(frame, payload).record;
    QCOMPARE(log.debugLines(), (QStringList{"PonFrame parseData", "powerInfoCount 4"}));
    QCOMPARE(record.name, QString("XG"));
    QCOMPARE(record.number, QString("9"));
    QStringList order;
    for (const PonWaveValue &w : record.waves)
        order << QString("%1:%2").arg(w.kind).arg(w.wavelength);
    QCOMPARE(order, (QStringList{"2:1550", "0:1310", "7:1270", "0:1311"}));
}

void TestRecordFrames::realTimeExample()
{
    QCOMPARE(realTime.size(), 25);
    MessageCapture log;
    RealTimeOpmValueFrame frame;
    const OpmWaveValue &value = parsed(frame, realTime).value;
    QCOMPARE(log.debugLines(), QStringList{"RealTimeOpmValueFrame parseData"});
    // Unlike in records, a frequency of 0 shows as "0" here.
    QCOMPARE(textsOf(value), (WaveTexts{"1310", "-3.50", "dB", "1.250", "nw", "-3.50", "0"}));
    QCOMPARE(value.powerValue, -3.5f);
    QCOMPARE(value.linearValue, 1.25f);
    QCOMPARE(value.refValue, -3.5f);
    // Stays false although the unit text is dB. For real-time values the unit text tells dB from
    // dBm, not this flag.
    QVERIFY(!value.isDb);
    QVERIFY(!value.outOfRange);
}

void TestRecordFrames::realTimeHasNoRangeRule()
{
    RealTimeOpmValueFrame low;
    const QByteArray time = realTime.left(7);
    const OpmWaveValue &a = parsed(low, time + opmEntry(1310, -85.0f, 0x00, 123.456f, 0x12, 1.234f, 0)).value;
    // -85 would be Low in a record but is a plain number here. REF shows for dBm too, and linear
    // power has three fixed decimals, so 123.456 is not shortened to four digits.
    QCOMPARE(textsOf(a), (WaveTexts{"1310", "-85.00", "dBm", "123.456", "uw", "1.23", "0"}));

    // Mode 1 keeps two decimals for 60 but rounds -70.26 to one, so the number of decimals depends
    // on the value as well as on the mode.
    datas->opmMode = 1;
    RealTimeOpmValueFrame high;
    const OpmWaveValue &b = parsed(high, time + opmEntry(1550, 60.0f, 0x00, 0.0f, 0x00, 0.0f, 2000)).value;
    QCOMPARE(b.power, QString("60.00"));
    RealTimeOpmValueFrame weak;
    QCOMPARE(parsed(weak, time + opmEntry(1550, -70.26f, 0x00, 0.0f, 0x00, 0.0f, 2000)).value.power, QString("-70.3"));
}

void TestRecordFrames::realTimeShortPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<WaveTexts>("texts");

    QTest::newRow("empty") << QByteArray() << WaveTexts{"0", "0.00", "dBm", "0.000", "dBm", "0.00", "0"};
    QTest::newRow("date-time only") << realTime.left(7) << WaveTexts{"0", "0.00", "dBm", "0.000", "dBm", "0.00", "0"};
    // 7 + 2 + 2 bytes: the power has just c0 60, and the missing half counts as zero. c0600000 is
    // -3.5, so the value happens to survive the cut; the unit and all later fields read as zero.
    QTest::newRow("power cut short") << realTime.left(11)
                                     << WaveTexts{"1310", "-3.50", "dBm", "0.000", "dBm", "0.00", "0"};
    // The lost byte is the low half of a frequency that is 0 anyway, so the texts are the same as
    // for the full payload.
    QTest::newRow("last byte missing") << realTime.left(24)
                                       << WaveTexts{"1310", "-3.50", "dB", "1.250", "nw", "-3.50", "0"};
    QTest::newRow("surplus bytes") << realTime + hex("ffffffff")
                                   << WaveTexts{"1310", "-3.50", "dB", "1.250", "nw", "-3.50", "0"};
}

void TestRecordFrames::realTimeShortPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(WaveTexts, texts);

    RealTimeOpmValueFrame frame;
    QCOMPARE(textsOf(parsed(frame, payload).value), texts);
}

void TestRecordFrames::realTimeOverwritesTheWholeValue()
{
    RealTimeOpmValueFrame frame;
    // Set by hand because parsing real-time data is not expected to turn these flags on; they must
    // be cleared by the parse, not merely left alone.
    frame.value.isDb = true;
    frame.value.outOfRange = true;
    parsed(frame, realTime);
    frame.reset();
    // An empty payload after a full one must give zeros and not the previous sample. A real-time
    // frame can therefore be used again after reset(), unlike a record frame.
    const OpmWaveValue &value = parsed(frame, QByteArray()).value;
    QCOMPARE(textsOf(value), (WaveTexts{"0", "0.00", "dBm", "0.000", "dBm", "0.00", "0"}));
    QCOMPARE(value.powerValue, 0.0f);
    QVERIFY(!value.isDb);
    QVERIFY(!value.outOfRange);
}

void TestRecordFrames::noisePayloads()
{
    // Whatever the meter sends, the parsers stay inside the payload and count whole entries.
    QRandomGenerator random(20240305);
    for (int round = 0; round < 400; ++round) {
        QByteArray payload(random.bounded(256), '\0');
        for (char &c : payload)
            c = char(random.bounded(256));
        // Gives -2 to 6, as the upper bound is excluded, so the parsers also meet modes that no
        // other test sets.
        datas->opmMode = random.bounded(-2, 7);
        // The cast repeats the signed reading of the length byte; without it ff would count as 255
        // instead of no name. An empty payload has no byte to look at.
        const int nameLength = payload.isEmpty() ? 0 : qint8(payload.at(0));
        const int headerSize = 1 + qMax(nameLength, 0) + 9;
        // Works out the expected count independently of the parsers. With 200 bytes and a name
        // length of 5 the header takes 15, and 185 / 18 leaves 10 entries. A header longer than
        // the payload is held at 0, so the count never goes negative.
        const int entries = qMax(payload.size() - headerSize, 0) / 18;
        const quint8 flags = quint8(random.bounded(256));

        OpmValueFrame opm;
        QCOMPARE(parsed(opm, payload, flags).record.waves.size(), entries);
        PartialOpmValueFrame partial;
        QCOMPARE(parsed(partial, payload, flags).record.partialWaves.value(0).waveCount, entries);
        PonFrame pon;
        QCOMPARE(parsed(pon, payload, flags).record.waves.size(), entries);
        RealTimeOpmValueFrame realTimeFrame;
        // Real-time data has no entry count to compare, so the check is that any bytes, even ones
        // that form no ordinary number, still give some power text.
        QVERIFY(!parsed(realTimeFrame, payload, flags).value.power.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestRecordFrames)
#include "test_recordframes.moc"
