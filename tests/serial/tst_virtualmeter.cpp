// The virtual meter's answers, encoded from plain values by its own code, read back by the
// program's frames: two implementations of the wire format checked against each other and
// against the display texts the values must give.

#include "devdatas.h"
#include "identframes.h"
#include "meterresponder.h"
#include "meterscenario.h"
#include "protocol.h"
#include "recordframes.h"
#include "valuecountframe.h"

#include <QFile>
#include <QtTest>

// Checks answers in memory, with no serial port or event loop. A test fills a MeterScenario, a
// MeterResponder turns request bytes into answer bytes, and a frame's receive() turns these into a
// result code and display texts. The answer() helper builds a new responder for each call; tests
// whose outcome depends on earlier requests keep one responder throughout. The identity frames put
// their results in the DevDatas singleton instead, so that state outlives a test case. The
// metatype declarations let the data tables carry the meter's types as columns.
Q_DECLARE_METATYPE(MeterIdentity)
Q_DECLARE_METATYPE(MeterWave)
Q_DECLARE_METATYPE(MeterRecord)
Q_DECLARE_METATYPE(MeterScenario)
Q_DECLARE_METATYPE(RecordKind)

namespace {

// The record becomes the first of its set, which is fetched with index 1 unless the caller changes
// firstIndex.
MeterScenario withRecord(RecordKind kind, const MeterRecord &record)
{
    MeterScenario scenario;
    scenario.recordSet(kind).items.append(record);
    return scenario;
}

// The tests expect these fixed values as "TEST", "24/03/05 14:07" and "42"; the seconds do not
// appear in the time text. A change here has to be followed in the expected texts of
// recordHeader_data().
MeterRecord recordOf(const QList<MeterWave> &waves)
{
    MeterRecord record;
    record.name = QStringLiteral("TEST");
    record.time = {2024, 3, 5, 14, 7, 9};
    record.number = 42;
    record.waves = waves;
    return record;
}

// Fills the fields of a power entry and leaves state and kind at their defaults. Tests that need
// several distinguishable entries overwrite the fixed wavelength afterwards.
MeterWave opmWave(float power, int unit, float linear, int linearUnit, float ref, int frequency)
{
    MeterWave w;
    w.wavelength = 1310;
    w.power = power;
    w.unit = unit;
    w.linear = linear;
    w.linearUnit = linearUnit;
    w.ref = ref;
    w.frequency = frequency;
    return w;
}

// Pairs a kind with its request builder, so that a test can run over kinds as table data. There is
// no default label, which lets a compiler warn when a new kind is added without a case.
QByteArray recordRequest(RecordKind kind, int index)
{
    switch (kind) {
    case RecordKind::Opm:
        return opmRecordRequest(index);
    case RecordKind::Wave:
        return waveRecordRequest(index);
    case RecordKind::Pon:
        return ponRecordRequest(index);
    case RecordKind::XgPon:
        return xgPonRecordRequest(index);
    }
    // Reached only with a value that is none of the enumerators.
    return QByteArray();
}

// Name, number and entry count of a record answer, read by the frame of its kind.
template <typename RecordFrame>
QStringList parsedRecord(const QByteArray &answer)
{
    // Works for a frame type whose record has a name, a number and waves, as OpmValueFrame and
    // PonFrame do.
    RecordFrame frame;
    if (frame.receive(answer) != DataFrame)
        return {};
    // A successful parse gives three texts, so the empty list returned for a rejected answer can
    // never pass for one in the caller's comparison.
    return {frame.record.name, frame.record.number, QString::number(frame.record.waves.size())};
}

// The new responder has seen no requests, so request counts, used-up faults and the waveform
// position start afresh. Only the bytes of the reply are kept; a delay set by a fault is dropped
// here.
QByteArray answer(const MeterScenario &scenario, const QByteArray &request)
{
    MeterResponder responder(scenario);
    return responder.reply(request).bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it fills the table for its namesake, which then runs once per row.
class VirtualMeterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void opmEntry_data();
    void opmEntry();
    void recordHeader_data();
    void recordHeader();
    void multiWaveRecordKeepsWaveOrder();
    void partialWaveRecord_data();
    void partialWaveRecord();
    void ponEntry_data();
    void ponEntry();
    void realTimeWaveform();
    void identity_data();
    void identity();
    void recordCount();
    void statusAnswers_data();
    void statusAnswers();
    void generatedRecordsParse_data();
    void generatedRecordsParse();
    void requestSplitting();
    void faultFollowsRepeats_data();
    void faultFollowsRepeats();
    void delaysFollowEachOther();
    void skipLeavesTheFirstAnswersAlone();
    void lineSpoilsBytes_data();
    void lineSpoilsBytes();
    void scenarioFile_data();
    void scenarioFile();
};

void VirtualMeterTest::init()
{
    // Runs before each test and each data row. identity() leaves its last mode, -2, in the
    // singleton, and without this reset the tests after it would start with that value.
    DevDatas::instance()->opmMode = 0;
}

void VirtualMeterTest::opmEntry_data()
{
    QTest::addColumn<MeterWave>("wave");
    QTest::addColumn<QStringList>("texts"); // power, unit, linear, linear unit, REF, frequency
    QTest::addColumn<bool>("outOfRange");

    QTest::newRow("dBm") << opmWave(-12.34f, 0x00, 58.34f, 0x12, 0, 270)
                         << QStringList{"-12.34", "dBm", "58.34", "uw", "---", "270"} << false;
    // With unit code 0x20 the reference is shown, while the dBm rows give "---" for it. A
    // frequency of 0 also reads as "---".
    QTest::newRow("dB with REF") << opmWave(-3.5f, 0x20, 1.25f, 0x13, -3.5f, 0)
                                 << QStringList{"-3.50", "dB", "1.250", "nw", "-3.50", "---"} << false;
    // 65535 is the highest unsigned 16-bit value; taken as signed it would read as -1.
    QTest::newRow("watts") << opmWave(12.5f, 0x10, 1234.4f, 0x11, 0, 65535)
                           << QStringList{"12.50", "w", "1234", "mw", "---", "65535"} << false;
    // A code without a known unit blanks only the unit text. The numbers are still shown and the
    // entry does not count as out of range.
    QTest::newRow("unknown unit code") << opmWave(-7.0f, 0x55, 199.5f, 0x66, 0, 1)
                                       << QStringList{"-7.00", "", "199.5", "", "---", "1"} << false;
    // Together with the next row this pins the lower limit: -79.99 is still a number, -80.0 itself
    // is already Low.
    QTest::newRow("just above Low") << opmWave(-79.99f, 0x00, 0.01f, 0x13, 0, 2)
                                    << QStringList{"-79.99", "dBm", "0.010", "nw", "---", "2"} << false;
    // Out of range blanks the rest of the entry too: the linear value 5.0, the reference -1.0 and
    // the frequency 270 were sent, but none of them may show.
    QTest::newRow("Low") << opmWave(-80.0f, 0x20, 5.0f, 0x12, -1.0f, 270)
                         << QStringList{"Low", "", "---", "", "---", "---"} << true;
    // The upper limit is inclusive as well: exactly 50.0 gives High.
    QTest::newRow("High") << opmWave(50.0f, 0x00, 5.0f, 0x12, 0, 270)
                          << QStringList{"High", "", "---", "", "---", "---"} << true;
}

void VirtualMeterTest::opmEntry()
{
    QFETCH(MeterWave, wave);
    QFETCH(QStringList, texts);
    QFETCH(bool, outOfRange);

    OpmValueFrame frame;
    // A failed QCOMPARE returns from the test function, so the lines below only run on an accepted
    // answer.
    QCOMPARE(frame.receive(answer(withRecord(RecordKind::Opm, recordOf({wave})), opmRecordRequest(1))),
             DataFrame);
    // Must come before first(), which may not be called on an empty list.
    QCOMPARE(frame.record.waves.size(), 1);
    const OpmWaveValue &v = frame.record.waves.first();
    QCOMPARE(v.wavelength, QStringLiteral("1310"));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separate macro arguments.
    QCOMPARE((QStringList{v.power, v.powerUnit, v.linearPower, v.linearUnit, v.ref, v.frequency}), texts);
    QCOMPARE(v.outOfRange, outOfRange);
    // isDb follows the unit code even where the unit text is blank: the Low row has code 0x20 and
    // an empty text, yet isDb is true.
    QCOMPARE(v.isDb, wave.unit == 0x20);
}

void VirtualMeterTest::recordHeader_data()
{
    QTest::addColumn<MeterRecord>("record");
    QTest::addColumn<QStringList>("texts"); // name, time, number

    // r is built anew ahead of each row, so that a changed name, length or time does not leak into
    // the next one.
    MeterRecord r = recordOf({MeterWave()});
    QTest::newRow("named") << r << QStringList{"TEST", "24/03/05 14:07", "42"};
    r = recordOf({MeterWave()});
    // Four characters, but eight bytes in UTF-8 (3 + 3 + 1 + 1), so a mix-up of character and byte
    // counts would spoil the name or what follows it.
    r.name = QStringLiteral("测试 7");
    r.number = 65535;
    QTest::newRow("UTF-8 name, highest number") << r << QStringList{"测试 7", "24/03/05 14:07", "65535"};
    r = recordOf({MeterWave()});
    r.name.clear();
    QTest::newRow("no name") << r << QStringList{"---", "24/03/05 14:07", "42"};
    r = recordOf({MeterWave()});
    // The name is still set, but its length is given as 0x80, which is -128 as a signed byte. The
    // frame has to show no name and still find the time, the number and the wave entry.
    r.nameLength = 0x80;
    QTest::newRow("negative name length") << r << QStringList{"---", "24/03/05 14:07", "42"};
    r = recordOf({MeterWave()});
    // 2024 is a leap year, so February ends on the 29th. An impossible date costs only the time
    // text; the record itself is still accepted.
    r.time = {2024, 2, 30, 10, 0, 0};
    QTest::newRow("30 February") << r << QStringList{"TEST", "---", "42"};
    r = recordOf({MeterWave()});
    // One past the last valid hour, 23.
    r.time = {2024, 3, 5, 24, 0, 0};
    QTest::newRow("hour 24") << r << QStringList{"TEST", "---", "42"};
}

// Runs the same header through two frame classes, as an OPM record and as an XG-PON record, and
// expects the same texts from both.
void VirtualMeterTest::recordHeader()
{
    QFETCH(MeterRecord, record);
    QFETCH(QStringList, texts);

    OpmValueFrame opm;
    QCOMPARE(opm.receive(answer(withRecord(RecordKind::Opm, record), opmRecordRequest(1))), DataFrame);
    QCOMPARE((QStringList{opm.record.name, opm.record.time, opm.record.number}), texts);
    QCOMPARE(opm.record.waves.size(), 1); // the entry starts right after the header

    // PonFrame reads XG-PON answers as well as PON ones; only the request differs.
    PonFrame pon;
    QCOMPARE(pon.receive(answer(withRecord(RecordKind::XgPon, record), xgPonRecordRequest(1))), DataFrame);
    QCOMPARE((QStringList{pon.record.name, pon.record.time, pon.record.number}), texts);
    QCOMPARE(pon.record.waves.size(), 1);
}

void VirtualMeterTest::multiWaveRecordKeepsWaveOrder()
{
    QList<MeterWave> waves;
    for (int wavelength : {850, 1300, 1310, 1490, 1550, 1625}) {
        MeterWave w = opmWave(-10.0f, 0x00, 100.0f, 0x12, 0, 0);
        w.wavelength = wavelength;
        waves.append(w);
    }
    MeterScenario scenario = withRecord(RecordKind::Wave, recordOf(waves));
    // Moves the start of the numbering, so that index 0 fetches the record. With the default
    // start, as in partialWaveRecord(), the first wave record has index 1.
    scenario.recordSet(RecordKind::Wave).firstIndex = 0;

    OpmValueFrame frame;
    // OpmValueFrame reads a wave record as a plain list of entries; partialWaveRecord() reads the
    // same kind of answer with PartialOpmValueFrame, which combines them.
    QCOMPARE(frame.receive(answer(scenario, waveRecordRequest(0))), DataFrame);
    QStringList wavelengths;
    for (const OpmWaveValue &v : frame.record.waves)
        wavelengths.append(v.wavelength);
    QCOMPARE(wavelengths, (QStringList{"850", "1300", "1310", "1490", "1550", "1625"}));
}

// The expected states depend on the number of entries as well as on their values: a second wave is
// only filled in when the record has exactly two in these rows.
void VirtualMeterTest::partialWaveRecord_data()
{
    QTest::addColumn<QList<int>>("states"); // one pass state per entry
    QTest::addColumn<int>("firstState");
    QTest::addColumn<int>("secondState"); // -1: no second wave

    QTest::newRow("pass, warn") << QList<int>{0, 1} << 0 << 1;
    QTest::newRow("not pass, none") << QList<int>{2, 3} << 2 << 3;
    QTest::newRow("one wave, warn") << QList<int>{1} << 1 << -1;
    // With three entries the count is reported as 3 and the first wave is kept, but the second
    // stays empty instead of taking the middle entry.
    QTest::newRow("three waves") << QList<int>{0, 2, 1} << 0 << -1;
}

void VirtualMeterTest::partialWaveRecord()
{
    QFETCH(QList<int>, states);
    QFETCH(int, firstState);
    QFETCH(int, secondState);

    QList<MeterWave> waves;
    for (int i = 0; i < states.size(); ++i) {
        // Power and wavelength both depend on i, so a swapped entry shows up: entry 0 is -20.00 at
        // 1310, entry 1 is -21.00 at 1550, entry 2 is -22.00 at 1790.
        MeterWave w = opmWave(-20.0f - i, 0x00, 10.0f, 0x12, 0, 0);
        w.wavelength = 1310 + 240 * i;
        w.state = states.at(i);
        waves.append(w);
    }
    PartialOpmValueFrame frame;
    QCOMPARE(frame.receive(answer(withRecord(RecordKind::Wave, recordOf(waves)), waveRecordRequest(1))),
             DataFrame);
    // The record's entries are folded into one partial wave, however many were sent.
    QCOMPARE(frame.record.partialWaves.size(), 1);
    const PartialOpmWaveValue &p = frame.record.partialWaves.first();
    QCOMPARE(p.waveCount, states.size());
    QCOMPARE(p.first.wavelength, QStringLiteral("1310"));
    QCOMPARE(p.first.power, QStringLiteral("-20.00"));
    QCOMPARE(p.firstState, firstState);
    // Covers the one-wave and the three-wave row; an empty wavelength is the sign that there is no
    // second wave.
    if (secondState < 0) {
        QVERIFY(p.second.wavelength.isEmpty());
        return;
    }
    QCOMPARE(p.second.wavelength, QStringLiteral("1550"));
    QCOMPARE(p.second.power, QStringLiteral("-21.00"));
    QCOMPARE(p.secondState, secondState);
}

void VirtualMeterTest::ponEntry_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<MeterWave>("wave");
    QTest::addColumn<QStringList>("texts"); // power, unit, linear, linear unit, REF
    QTest::addColumn<QList<bool>>("flags");  // showDbm, isDb, inRange

    // One w serves the three rows, and what a row does not set carries over. The second row still
    // has the linear value 6.918 and its unit from the first, and the third keeps the dB unit and
    // the reference of the second.
    MeterWave w;
    w.kind = 1;
    w.wavelength = 1490;
    w.power = -21.6f;
    // Code 1 gives the text dBm just as code 0 does in the OPM rows, but showDbm stays false for
    // it.
    w.unit = 0x01;
    w.linear = 6.918f;
    w.linearUnit = 0x12;
    w.state = 1;
    QTest::newRow("PON, unit code 1") << RecordKind::Pon << w << QStringList{"-21.60", "dBm", "6.918", "uw", "---"}
                                      << QList<bool>{false, false, true};
    w.kind = 2;
    w.wavelength = 1550;
    w.power = -3.5f;
    w.unit = 0x20;
    w.ref = -3.5f;
    w.state = 2;
    QTest::newRow("PON, dB with REF") << RecordKind::Pon << w << QStringList{"-3.50", "dB", "6.918", "uw", "-3.50"}
                                      << QList<bool>{true, true, true};
    w.kind = 0;
    w.wavelength = 1270;
    // Below the range, so the unit, linear and reference texts must be blank although the
    // carried-over fields are sent. The flags showDbm and isDb still follow unit code 0x20, and
    // only inRange turns false.
    w.power = -90.0f;
    w.state = 0;
    QTest::newRow("XG-PON, Low") << RecordKind::XgPon << w << QStringList{"Low", "", "---", "", "---"}
                                 << QList<bool>{true, true, false};
}

// Puts the tested entry second, so the frame must step over the first entry by exactly its encoded
// size to read it right.
void VirtualMeterTest::ponEntry()
{
    QFETCH(RecordKind, kind);
    QFETCH(MeterWave, wave);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, flags);

    MeterWave first; // an ONT entry ahead of the one under test
    first.power = -1.0f;
    PonFrame frame;
    const QByteArray request = kind == RecordKind::Pon ? ponRecordRequest(1) : xgPonRecordRequest(1);
    QCOMPARE(frame.receive(answer(withRecord(kind, recordOf({first, wave})), request)), DataFrame);
    QCOMPARE(frame.record.waves.size(), 2);
    // Shows that the two entries were not swapped or merged before the second is examined.
    QCOMPARE(frame.record.waves.first().power, QStringLiteral("-1.00"));
    const PonWaveValue &v = frame.record.waves.last();
    QCOMPARE(v.kind, wave.kind);
    QCOMPARE(v.wavelength, QString::number(wave.wavelength));
    QCOMPARE(v.state, wave.state);
    QCOMPARE((QStringList{v.power, v.powerUnit, v.linearPower, v.linearUnit, v.ref}), texts);
    // inRange has the opposite sense of outOfRange in the OPM entries.
    QCOMPARE((QList<bool>{v.showDbm, v.isDb, v.inRange}), flags);
}

void VirtualMeterTest::realTimeWaveform()
{
    MeterScenario scenario;
    scenario.realTime.wavelength = 1550;
    scenario.realTime.base = -3.5f;
    scenario.realTime.amplitude = 2.0f;
    // A sine with four samples per turn: its values 0, 1, 0, -1 times the amplitude 2.0, added to
    // the base -3.5, give the powers -3.5, -1.5, -3.5 and -5.5 compared at the end.
    scenario.realTime.period = 4;
    scenario.realTime.unit = 0x20;
    scenario.realTime.linearUnit = 0x13;
    scenario.realTime.ref = -3.5f;
    scenario.realTime.frequency = 0;
    // One responder for the four samples, because the waveform advances with the requests it has
    // answered. Calling answer() in the loop would give the first sample each time.
    MeterResponder meter(scenario);

    QStringList powers;
    for (int sample = 0; sample < 4; ++sample) {
        RealTimeOpmValueFrame frame;
        QCOMPARE(frame.receive(meter.reply(realTimeValueRequest()).bytes), DataFrame);
        powers.append(frame.value.power);
        // The expectations below belong to the first sample, where the sine is 0 and the power
        // equals the base; for the others only the power text is collected.
        if (sample > 0)
            continue;
        QCOMPARE(frame.value.wavelength, QStringLiteral("1550"));
        QCOMPARE(frame.value.powerValue, -3.5f);
        QCOMPARE(frame.value.powerUnit, QStringLiteral("dB"));
        QCOMPARE(frame.value.linearUnit, QStringLiteral("nw"));
        // 10 to the power -0.35 is 0.44668 mW, which is 446.68 uW. The tolerance takes up float
        // rounding.
        QVERIFY(qAbs(frame.value.linearValue - 446.68f) < 0.01f); // -3.5 dBm in microwatts
        QCOMPARE(frame.value.ref, QStringLiteral("-3.50"));
        // A real-time value shows a frequency of 0 as "0", unlike a record entry, where it becomes
        // "---".
        QCOMPARE(frame.value.frequency, QStringLiteral("0"));
    }
    QCOMPARE(powers, (QStringList{"-3.50", "-1.50", "-3.50", "-5.50"}));
}

void VirtualMeterTest::identity_data()
{
    QTest::addColumn<MeterIdentity>("identity");

    // The rows build on one another: the second keeps the version of the first, the third keeps
    // the model, the flag and the records setting of the second.
    MeterIdentity id;
    id.typeCode = 5;
    id.mode = 1;
    id.records = false;
    id.model = QStringLiteral("OPM-5");
    id.version = QStringLiteral("V1.02");
    QTest::newRow("no records") << id;
    id.typeCode = 9;
    id.mode = 0;
    id.flag = 0x7F;
    id.records = true;
    id.model = QStringLiteral("分波 OPM");
    QTest::newRow("partial-wave meter") << id;
    // The lowest signed byte. Read as unsigned, this code would come out as 128 and the mode below
    // as 254.
    id.typeCode = -128;
    id.mode = -2;
    // DevDatas still holds "V1.02" from the row before, so an empty version in the answer has to
    // overwrite it rather than be skipped.
    id.version.clear();
    QTest::newRow("negative codes, empty version") << id;
}

// These frames are checked through their side effect: receive() stores what it read in DevDatas,
// and the frames themselves are not looked at. Each of the three answers fills its own part of the
// singleton, so they must all be received before the comparisons.
void VirtualMeterTest::identity()
{
    QFETCH(MeterIdentity, identity);
    MeterScenario scenario;
    scenario.identity = identity;
    DevDatas *datas = DevDatas::instance();

    DevTypeFrame type;
    QCOMPARE(type.receive(answer(scenario, devTypeRequest())), DataFrame);
    DevModelFrame model;
    QCOMPARE(model.receive(answer(scenario, devModelRequest())), DataFrame);
    DevVersionFrame version;
    QCOMPARE(version.receive(answer(scenario, devVersionRequest())), DataFrame);

    QCOMPARE(datas->typeCode, identity.typeCode);
    QCOMPARE(datas->opmMode, identity.mode);
    QCOMPARE(datas->hasRecords, identity.records);
    QCOMPARE(datas->devType, identity.model);
    QCOMPARE(datas->version, identity.version);
}

void VirtualMeterTest::recordCount()
{
    MeterScenario scenario;
    scenario.recordSet(RecordKind::Opm).items.append(MeterRecord());
    // With the one listed record this makes 300, which does not fit in one byte, so both bytes of
    // the count matter. The 12 wave records set below must not be added to it.
    scenario.recordSet(RecordKind::Opm).generated = 299;
    scenario.recordSet(RecordKind::Wave).generated = 12;
    // The PON set stays empty, so the 256 expected from the PON count request can only come from
    // the XG-PON records. Its low byte is 0, which would show a count cut to one byte.
    scenario.recordSet(RecordKind::XgPon).generated = 256;

    ValueCountFrame opm;
    QCOMPARE(opm.receive(answer(scenario, opmRecordCountRequest())), DataFrame);
    QCOMPARE(opm.count, 300);
    ValueCountFrame pon;
    QCOMPARE(pon.receive(answer(scenario, ponRecordCountRequest())), DataFrame);
    QCOMPARE(pon.count, 256);

    // An explicit count replaces the one derived from the records: the set still holds 300, but
    // the meter now reports 7.
    scenario.opmCount = 7;
    ValueCountFrame overridden;
    QCOMPARE(overridden.receive(answer(scenario, opmRecordCountRequest())), DataFrame);
    QCOMPARE(overridden.count, 7);
}

void VirtualMeterTest::statusAnswers_data()
{
    QTest::addColumn<MeterScenario>("scenario");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("result");

    MeterScenario two;
    // Gives the valid indexes 1 and 2, so 3 and 0 in the rows below lie just outside on either
    // side.
    two.recordSet(RecordKind::Pon).generated = 2;
    QTest::newRow("past the last record") << two << ponRecordRequest(3) << int(StatusNoMoreRecords);
    QTest::newRow("before the first record") << two << ponRecordRequest(0) << int(StatusNoMoreRecords);
    QTest::newRow("no records of that kind") << two << opmRecordRequest(1) << int(StatusNoMoreRecords);
    MeterScenario clock;
    QTest::newRow("clock set") << clock << setDateTimeRequest(2024, 3, 5, 14, 7, 9) << int(StatusAck);
    clock.identity.rtc = false;
    QTest::newRow("no clock") << clock << setDateTimeRequest(2024, 3, 5, 14, 7, 9) << int(StatusNoRtc);
    QTest::newRow("unknown command") << clock << appendWordAndSum(0, QByteArray::fromHex("01020b00"))
                                     << int(StatusOther);
    MeterScenario retry = two;
    MeterFault fault;
    fault.record = 2;
    // The fault needs both the record index and the command to match. The PON request for record 2
    // gets the retry status, while the XG-PON request for record 2 gets the plain answer of an
    // empty set.
    fault.command = 0x09;
    fault.status = 4;
    retry.faults.append(fault);
    QTest::newRow("retry fault on a record") << retry << ponRecordRequest(2) << int(StatusRetry4);
    QTest::newRow("fault keyed to another command") << retry << xgPonRecordRequest(2) << int(StatusNoMoreRecords);
    MeterScenario typeRetry;
    // Clears the record index left from the fault above, which would otherwise still be part of
    // the new one.
    fault = MeterFault();
    fault.always = true;
    fault.command = 0x01;
    fault.status = 3;
    typeRetry.faults.append(fault);
    QTest::newRow("every request of one command") << typeRetry << devTypeRequest() << int(StatusRetry3);
    QTest::newRow("every request, another command") << typeRetry << devModelRequest() << int(DataFrame);
}

void VirtualMeterTest::statusAnswers()
{
    QFETCH(MeterScenario, scenario);
    QFETCH(QByteArray, request);
    QFETCH(int, result);

    // The base class is enough here: it checks the answer and returns its status, or DataFrame
    // when the answer carries data, without reading the contents.
    Frame frame;
    QCOMPARE(int(frame.receive(answer(scenario, request))), result);
}

void VirtualMeterTest::generatedRecordsParse_data()
{
    QTest::addColumn<RecordKind>("kind");
    // The number of entries the meter puts into a generated record of that kind.
    QTest::addColumn<int>("waves");
    QTest::newRow("single-wave") << RecordKind::Opm << 1;
    QTest::newRow("wave") << RecordKind::Wave << 2;
    QTest::newRow("PON") << RecordKind::Pon << 3;
    QTest::newRow("XG-PON") << RecordKind::XgPon << 2;
}

void VirtualMeterTest::generatedRecordsParse()
{
    QFETCH(RecordKind, kind);
    QFETCH(int, waves);

    MeterScenario scenario;
    // The listed record takes index 1, so the 500 generated ones run from 2 to 501.
    scenario.recordSet(kind).items.append(recordOf({MeterWave()}));
    scenario.recordSet(kind).generated = 500;
    MeterResponder meter(scenario);
    const bool pon = kind == RecordKind::Pon || kind == RecordKind::XgPon;
    // The first two generated records, one in the middle and the last. 501 also needs more than
    // one byte for the index and the number.
    for (int index : {2, 3, 250, 501}) {
        const QByteArray bytes = meter.reply(recordRequest(kind, index)).bytes;
        const QStringList record = pon ? parsedRecord<PonFrame>(bytes) : parsedRecord<OpmValueFrame>(bytes);
        // Name and number follow the requested index, not the position among the generated
        // records: index 2 gives "REC-2" although it is the first one generated.
        QCOMPARE(record, (QStringList{QStringLiteral("REC-%1").arg(index), QString::number(index),
                                      QString::number(waves)}));
    }
}

void VirtualMeterTest::requestSplitting()
{
    // Two stray bytes, one whole request and the first three bytes of another, as they could lie
    // together in a receive buffer.
    QByteArray line = QByteArray::fromHex("ff00") + opmRecordRequest(300) + devTypeRequest().left(3);
    QByteArray request;
    // Skips the stray bytes and takes the request out of the line, leaving only the incomplete one
    // behind.
    QVERIFY(MeterResponder::takeRequest(line, &request));
    QCOMPARE(request, opmRecordRequest(300));
    QVERIFY(!MeterResponder::takeRequest(line, &request)); // the rest is not complete yet
    // Completes the request only if the failed attempt above left its first three bytes in the
    // line.
    line += devTypeRequest().mid(3);
    QVERIFY(MeterResponder::takeRequest(line, &request));
    QCOMPARE(request, devTypeRequest());
    // Whole requests are removed to the last byte, so nothing is left to be mistaken for the start
    // of the next one.
    QVERIFY(line.isEmpty());
}

// The rows share the fault set up in the test function: it hits request 2, up to three times, with
// status 3.
void VirtualMeterTest::faultFollowsRepeats_data()
{
    // A fault on request 2. Each request is new or a re-send, as whoever drives the meter
    // told it; the results are those the program's frame reads from the answers.
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QList<bool>>("resends");
    QTest::addColumn<QList<int>>("results");

    const QByteArray count = opmRecordCountRequest();
    const QByteArray type = devTypeRequest();
    const QByteArray sample = realTimeValueRequest();
    const int retry = StatusRetry3;
    // The second request is hit when new and on its first two re-sends, which uses up the three
    // times; the third re-send gets its data.
    QTest::newRow("re-sends, up to the limit")
        << true << QList<QByteArray>{type, count, count, count, count} << QList<bool>{false, false, true, true, true}
        << QList<int>{DataFrame, retry, retry, retry, DataFrame};
    // Every real-time request has the same bytes: the next one after an answer is new.
    QTest::newRow("the same request anew")
        << true << QList<QByteArray>{sample, sample, sample, sample, sample} << QList<bool>{false, false, true, false, true}
        << QList<int>{DataFrame, retry, retry, DataFrame, DataFrame};
    // Once another request has come between, the re-send of the faulty one is answered normally,
    // although the fault was used only once of three times.
    QTest::newRow("a re-send of another request")
        << true << QList<QByteArray>{type, count, type, count} << QList<bool>{false, false, true, true}
        << QList<int>{DataFrame, retry, DataFrame, DataFrame};
    // A set-clock request re-sent a second later carries the new time: still a re-send.
    const QByteArray clock = setDateTimeRequest(2024, 3, 5, 14, 7, 9);
    // Differs from the first request in the seconds, so re-sends cannot be recognised by comparing
    // whole requests. The fault must still hit it, twice here, which makes three with the
    // original.
    const QByteArray clockLater = setDateTimeRequest(2024, 3, 5, 14, 7, 10);
    QTest::newRow("a set-clock request re-sent with a later time")
        << true << QList<QByteArray>{type, clock, clockLater, clockLater} << QList<bool>{false, false, true, true}
        << QList<int>{DataFrame, retry, retry, retry};
    // Without repeats the fault hits request 2 alone; the re-send gets its data even though the
    // fault allows three times.
    QTest::newRow("without repeats")
        << false << QList<QByteArray>{type, count, count} << QList<bool>{false, false, true}
        << QList<int>{DataFrame, retry, DataFrame};
}

void VirtualMeterTest::faultFollowsRepeats()
{
    QFETCH(bool, repeats);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QList<bool>, resends);
    QFETCH(QList<int>, results);

    MeterScenario scenario;
    MeterFault fault;
    fault.request = 2;
    fault.repeats = repeats;
    fault.times = 3;
    fault.status = 3;
    scenario.faults.append(fault);
    // Kept for the whole row, since the fault depends on the number of requests seen and on how
    // often it has already struck.
    MeterResponder meter(scenario);

    QList<int> got;
    for (int i = 0; i < requests.size(); ++i) {
        Frame frame;
        // The responder cannot tell a re-send from the bytes alone, so the caller says which it
        // is. A fresh frame reads each answer, so no earlier result can linger.
        got << frame.receive(meter.reply(requests.at(i), resends.at(i)).bytes);
    }
    QCOMPARE(got, results);
}

// A meter slow on a request and slower on its re-send; other commands are not slowed.
void VirtualMeterTest::delaysFollowEachOther()
{
    MeterScenario scenario;
    MeterFault fault;
    fault.always = true;
    fault.command = 0x01;
    fault.delayMs = 5; // replaced by the list
    fault.delaysMs = {720, 1150};
    scenario.faults.append(fault);
    MeterResponder meter(scenario);

    QList<int> delays;
    // The requests are passed as new, so the delays advance with the answers the fault picks, not
    // with re-sends. When the list runs out its last value holds: the third type request waits
    // 1150 again.
    for (const QByteArray &request : {devTypeRequest(), devTypeRequest(), devModelRequest(), devTypeRequest()})
        delays << meter.reply(request, false).delayMs;
    QCOMPARE(delays, (QList<int>{720, 1150, 0, 1150}));
}

// A fault that skips the first answer it picks spoils the second and third, then no more.
void VirtualMeterTest::skipLeavesTheFirstAnswersAlone()
{
    MeterScenario scenario;
    MeterFault fault;
    // The scenario has no records, so an unspoiled answer is StatusNoMoreRecords. A fault keyed to
    // a record index works even though no such record exists.
    fault.record = 1;
    fault.skip = 1;
    // Counts spoiled answers only. If the skipped one counted too, the third answer would already
    // be good again.
    fault.times = 2;
    fault.badStart = true;
    scenario.faults.append(fault);
    MeterResponder meter(scenario);

    QList<int> got;
    for (int i = 0; i < 4; ++i) {
        Frame frame;
        got << frame.receive(meter.reply(opmRecordRequest(1), i > 0).bytes);
    }
    QCOMPARE(got, (QList<int>{StatusNoMoreRecords, CheckFailed, CheckFailed, StatusNoMoreRecords}));
}

void VirtualMeterTest::lineSpoilsBytes_data()
{
    QTest::addColumn<QString>("json"); // the fault's keys
    QTest::addColumn<QByteArray>("sent");

    // The answer to a record outside the set: 3f 01 00 00 05 45 (no more records).
    QTest::newRow("a bit of the length byte") << R"("flipAt": 1, "flipMask": 16)" << QByteArray::fromHex("3f1100000545");
    // Positions count from 0 at the start byte.
    QTest::newRow("the start byte lost") << R"("dropAt": 0)" << QByteArray::fromHex("0100000545");
    QTest::newRow("the sum lost") << R"("dropAt": 5)" << QByteArray::fromHex("3f01000005");
    // The new byte goes in front of the one at that position, and the rest moves back by one.
    QTest::newRow("a zero before the length byte") << R"("insertAt": 1, "insert": "00")" << QByteArray::fromHex("3f000100000545");
    // Position 6 is the length of the answer, which is still allowed for an insertion and appends
    // the bytes.
    QTest::newRow("bytes after the sum") << R"("insertAt": 6, "insert": "0000")" << QByteArray::fromHex("3f01000005450000");
    QTest::newRow("stray bytes before and after")
        << R"("before": "0000", "garbage": "3f")" << QByteArray::fromHex("00003f01000005453f");
    // The drop takes effect before the insertion. The other way round, dropping position 1 would
    // remove the new zero again and leave the answer unchanged.
    QTest::newRow("the length byte lost, a zero where it was")
        << R"("dropAt": 1, "insertAt": 1, "insert": "00")" << QByteArray::fromHex("3f0000000545");
    // The answer ends at position 5, so a flip or a drop beyond it does nothing rather than fail.
    QTest::newRow("outside the answer") << R"("flipAt": 9, "flipMask": 1, "dropAt": 6)" << QByteArray::fromHex("3f0100000545");
}

// What the line does to single bytes of an answer, as a scenario file says it.
void VirtualMeterTest::lineSpoilsBytes()
{
    QFETCH(QString, json);
    QFETCH(QByteArray, sent);

    MeterScenario scenario;
    QString error;
    // The row's keys are spliced into a fault on record 1. The scenario lists no records, so the
    // answer to be spoiled is the six-byte status answer.
    const QString text = QStringLiteral(R"({"faults": [{"record": 1, %1}]})").arg(json);
    QVERIFY2(MeterScenario::fromJson(text.toUtf8(), &scenario, &error), qPrintable(error));
    // Compared as spaced hex text, so that a mismatch can be read byte by byte.
    QCOMPARE(answer(scenario, opmRecordRequest(1)).toHex(' '), sent.toHex(' '));
}

void VirtualMeterTest::scenarioFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error"); // empty: loads

    // The macro has to expand to a quoted path, because it is joined to the file name as adjacent
    // string literals.
    QFile demo(QStringLiteral(VIRTUALMETER_SCENARIOS "/demo.json"));
    // A failure here leaves the function before any row has been added.
    QVERIFY(demo.open(QIODevice::ReadOnly));
    QTest::newRow("demo") << demo.readAll() << QString();
    // Has to load, and since an unknown key is an error, this shows that the keys used here are
    // accepted. Month 13 and a name length of 128 load too: the loader lets odd values through so
    // that a scenario can send them.
    QTest::newRow("every key") << QByteArray(R"({"identity": {"typeCode": 9, "rtc": false},
        "counts": {"opm": 3}, "records": {"wave": {"firstIndex": 0, "generate": 2,
        "items": [{"name": "x", "time": [2024, 13, 1, 0, 0, 0], "nameLength": 128, "flags": 33,
                   "waves": [{"state": 1, "kind": 0, "frequency": 5}]}]}},
        "busy": "ignore", "realtime": {"period": 8}, "faults": [{"always": true, "delayMs": 5},
        {"request": 4, "repeats": true, "times": 3, "delayMs": 5}, {"always": true, "command": 1, "delayMs": 9},
        {"always": true, "command": 3, "delaysMs": [720, 1150]},
        {"record": 1, "kind": "pon", "times": 2, "skip": 1, "status": 3, "chunks": [3], "pauseMs": 1,
         "garbage": "3f00", "before": "00", "flipAt": 1, "flipMask": 16, "dropAt": 0, "insertAt": 1, "insert": "00",
         "badStart": false, "badSum": false, "silent": false, "vanish": false}]})")
                                 << QString();
    QTest::newRow("not JSON") << QByteArray("{") << QStringLiteral("not JSON");
    // The message gives the path to the key, with the index in the array, so that a slip in a long
    // file can be found.
    QTest::newRow("misspelt key") << QByteArray(R"({"faults": [{"request": 2, "silnet": true}]})")
                                  << QStringLiteral("scenario.faults[0].silnet is not a known key");
    QTest::newRow("wrong type") << QByteArray(R"({"records": {"opm": {"items": [{"number": "7"}]}}})")
                                << QStringLiteral("scenario.records.opm.items[0].number is not an integer");
    // A fault has to say which answers it picks. The expected text is only a fragment, as the test
    // looks for it within the message.
    QTest::newRow("fault without a target") << QByteArray(R"({"faults": [{"silent": true}]})")
                                            << QStringLiteral("needs");
    QTest::newRow("unknown kind") << QByteArray(R"({"faults": [{"record": 1, "kind": "otdr"}]})")
                                  << QStringLiteral("kind is not one of");
    // The kind of a record fault already stands for a command, so giving both is refused instead
    // of letting one win.
    QTest::newRow("command named twice") << QByteArray(R"({"faults": [{"record": 1, "kind": "pon", "command": 9}]})")
                                         << QStringLiteral("command and \"kind\" both");
    QTest::newRow("unknown busy behaviour") << QByteArray(R"({"busy": "drop"})")
                                            << QStringLiteral("scenario.busy is not");
    // A time is given as an array of six numbers, as in the row with the many keys; a text is
    // refused.
    QTest::newRow("bad time") << QByteArray(R"({"records": {"pon": {"items": [{"time": "5 March"}]}}})")
                              << QStringLiteral("scenario.records.pon.items[0].time");
}

void VirtualMeterTest::scenarioFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);

    MeterScenario scenario;
    QString message;
    const bool loaded = MeterScenario::fromJson(json, &scenario, &message);
    QCOMPARE(loaded, error.isEmpty());
    // The expected text need only be part of the message. For the rows that load it is empty,
    // which any message contains, so there the comparison above does the checking.
    QVERIFY2(message.contains(error), qPrintable(message));
    // Only the demo file has to offer something to read: it must announce records and have at
    // least one of each kind, listed or generated.
    if (QTest::currentDataTag() == QLatin1String("demo")) {
        QVERIFY(scenario.identity.records);
        for (int k = 0; k < RecordKindCount; ++k)
            QVERIFY(scenario.records[k].items.size() + scenario.records[k].generated > 0);
    }
}

// Supplies a main() with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in this source file, which is why the moc output is included after it.
QTEST_GUILESS_MAIN(VirtualMeterTest)
#include "tst_virtualmeter.moc"
