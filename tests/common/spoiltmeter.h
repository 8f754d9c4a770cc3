#pragma once

// The cases of a meter one of whose answers the line spoils, shared by the serial link's tests
// and the window's: a slow record or device-type answer spoilt, cut or padded while the answers
// to its re-sent requests are still on their way, and a fast meter's spoilt answer.

#include "busymeter.h"
#include "devdatas.h"
#include "meterresponder.h"
#include "meterscenario.h"
#include "virtualmeter.h"

#include <QtTest>

#include <algorithm>

namespace SpoiltMeter {
enum class Spoil;
}
Q_DECLARE_METATYPE(SpoiltMeter::Spoil)

namespace SpoiltMeter {

// What the line does to one answer.
enum class Spoil {
    None,
    BadStart,   // the start byte
    BadSum,     // the sum
    StrayStart, // a stray start byte and a zero after the answer, as if before the next one
    StrayZero,  // a stray zero after the answer
    StrayStartBeforeParts, // StrayStart, and every answer in parts a short pause apart
    // Stray bytes before or after the answer.
    FourZerosAfter,    // read from their first byte on, they and the next answer's start byte have
                       // the sum of an answer with no payload
    FourZerosBefore,
    ThreeZerosAfter,   // one short of that
    StartInStrayAfter, // 27 00 3f ee 00 05: a start byte whose length reaches past all that follows
    FiveZerosAfter,
    StartsAfter,       // 3f 00 3f 00 3f
    NoiseAfter,        // 85 01 cc 9e 4e 4d 15 97
    ZerosBeforeParts,  // 00 00 before it, and its rest 60 ms after its first bytes
    // Bytes of the answer lost, inserted or flipped.
    LostStart,
    LostLength,
    ZeroBeforeLength,
    ShorterByHighBit,  // the length byte's highest set bit cleared
    ShorterByNextBit,  // the set bit below that one cleared
    ShorterByTwoBits,  // both cleared
    LongerByLowBit,    // the length byte's lowest clear bit set
    LongerByTopBit     // its top bit set
};

inline const char *spoilName(Spoil spoil)
{
    switch (spoil) {
    case Spoil::None: return "unspoilt";
    case Spoil::BadStart: return "a bad start byte";
    case Spoil::BadSum: return "a bad sum";
    case Spoil::StrayStart: return "3f 00 after it";
    case Spoil::StrayZero: return "00 after it";
    case Spoil::StrayStartBeforeParts: return "3f 00 after it and the answers in parts";
    case Spoil::FourZerosAfter: return "00 00 00 00 after it";
    case Spoil::FourZerosBefore: return "00 00 00 00 before it";
    case Spoil::ThreeZerosAfter: return "00 00 00 after it";
    case Spoil::StartInStrayAfter: return "27 00 3f ee 00 05 after it";
    case Spoil::FiveZerosAfter: return "00 00 00 00 00 after it";
    case Spoil::StartsAfter: return "3f 00 3f 00 3f after it";
    case Spoil::NoiseAfter: return "85 01 cc 9e 4e 4d 15 97 after it";
    case Spoil::ZerosBeforeParts: return "00 00 before it and its rest 60 ms after its first bytes";
    case Spoil::LostStart: return "its start byte lost";
    case Spoil::LostLength: return "its length byte lost";
    case Spoil::ZeroBeforeLength: return "00 inserted before its length byte";
    case Spoil::ShorterByHighBit: return "its length byte's highest set bit cleared";
    case Spoil::ShorterByNextBit: return "its length byte's second set bit cleared";
    case Spoil::ShorterByTwoBits: return "its length byte's two highest set bits cleared";
    case Spoil::LongerByLowBit: return "its length byte's lowest clear bit set";
    case Spoil::LongerByTopBit: return "its length byte's top bit set";
    }
    return "";
}

// The mask that flips a length byte `length` as `spoil` says (0 for any other spoil).
inline int lengthMask(Spoil spoil, int length)
{
    const auto highestBit = [](int bits) {
        int bit = 0x80;
        while (bit != 0 && (bits & bit) == 0)
            bit >>= 1;
        return bit;
    };
    const int high = highestBit(length);
    const int next = highestBit(length & ~high);
    switch (spoil) {
    case Spoil::ShorterByHighBit: return high;
    case Spoil::ShorterByNextBit: return next;
    case Spoil::ShorterByTwoBits: return high | next;
    case Spoil::LongerByLowBit: return ~length & (length + 1);
    case Spoil::LongerByTopBit: return 0x80;
    default: return 0;
    }
}

// Spoils the answers picked by `picked` (a record, a request number or a command), from the
// one after the first `skip` of them, `times` times. `length` is their length byte, for the
// spoils that flip bits of it.
inline MeterFault spoilt(MeterFault picked, Spoil spoil, int skip, int times = 1, int length = 0)
{
    picked.skip = skip;
    picked.times = times;
    picked.badStart = spoil == Spoil::BadStart;
    picked.badSum = spoil == Spoil::BadSum;
    switch (spoil) {
    case Spoil::StrayStart:
    case Spoil::StrayStartBeforeParts: picked.garbage = QByteArray::fromHex("3f00"); break;
    case Spoil::StrayZero: picked.garbage = QByteArray::fromHex("00"); break;
    case Spoil::FourZerosAfter: picked.garbage = QByteArray::fromHex("00000000"); break;
    case Spoil::FourZerosBefore: picked.before = QByteArray::fromHex("00000000"); break;
    case Spoil::ThreeZerosAfter: picked.garbage = QByteArray::fromHex("000000"); break;
    case Spoil::StartInStrayAfter: picked.garbage = QByteArray::fromHex("27003fee0005"); break;
    case Spoil::FiveZerosAfter: picked.garbage = QByteArray::fromHex("0000000000"); break;
    case Spoil::StartsAfter: picked.garbage = QByteArray::fromHex("3f003f003f"); break;
    case Spoil::NoiseAfter: picked.garbage = QByteArray::fromHex("8501cc9e4e4d1597"); break;
    case Spoil::ZerosBeforeParts:
        // The zeros and the answer's start, length and status bytes, then a pause long enough
        // for the bytes so far to pass for all there is.
        picked.before = QByteArray::fromHex("0000");
        picked.chunks = {picked.before.size() + 3};
        picked.pauseMs = 60;
        break;
    case Spoil::LostStart: picked.dropAt = 0; break;
    case Spoil::LostLength: picked.dropAt = 1; break;
    case Spoil::ZeroBeforeLength:
        picked.insertAt = 1;
        picked.insert = QByteArray::fromHex("00");
        break;
    default:
        picked.flipMask = lengthMask(spoil, length);
        picked.flipAt = picked.flipMask != 0 ? 1 : -1;
        break;
    }
    return picked;
}

inline MeterFault onRecord(int index)
{
    MeterFault f;
    f.record = index;
    return f;
}

// The answer to the n-th request the meter answers (from 1).
inline MeterFault onRequest(int n)
{
    MeterFault f;
    f.request = n;
    return f;
}

inline MeterFault onCommand(int command)
{
    MeterFault f;
    f.always = true;
    f.command = command;
    return f;
}

// Every answer picked by `picked` comes after `delayMs`.
inline MeterFault slow(MeterFault picked, int delayMs)
{
    picked.times = 1000;
    picked.delayMs = delayMs;
    return picked;
}

// The same, the k-th of them after the k-th delay and the last delay every time after.
inline MeterFault slow(MeterFault picked, const QList<int> &delaysMs)
{
    picked = slow(picked, delaysMs.first());
    if (delaysMs.size() > 1)
        picked.delaysMs = delaysMs;
    return picked;
}

// What the identifications took so far is the meter's (or nothing yet), not an answer to
// another request: a try that failed took nothing wrong either. Start from a cleared DevDatas.
inline bool tookOwnIdentity(const MeterIdentity &id)
{
    const DevDatas *d = DevDatas::instance();
    const bool own = (d->typeCode == 0 || d->typeCode == id.typeCode) && (d->devType.isEmpty() || d->devType == id.model)
                     && (d->version.isEmpty() || d->version == id.version);
    if (!own)
        qWarning() << "identified as" << d->typeCode << d->devType << d->version;
    return own;
}

inline void clearIdentity()
{
    DevDatas *d = DevDatas::instance();
    d->typeCode = 0;
    d->devType.clear();
    d->version.clear();
}

// The faults of a row of addSlowRecordRows on the answers picked by `picked`, whose length byte
// is `length`.
inline QList<MeterFault> slowSpoilt(const MeterFault &picked, const QList<int> &delaysMs, Spoil spoil, int skip,
                                    int length = 0)
{
    MeterFault late = slow(picked, delaysMs);
    if (spoil == Spoil::StrayStartBeforeParts) {
        // A pause shorter than a quiet line: the bytes of one answer, as an adapter passes them on.
        late.chunks = {3};
        late.pauseMs = 20;
    }
    return {late, spoilt(picked, spoil, skip, 1, length)};
}

// Columns busy, delaysMs (the record's answers, in turn; the last one for all after), spoil,
// skip (which of the record's answers is spoilt: 0 the first, 1 the one to its first re-send,
// which only a queueing meter sends). The exchange accepts an answer complete within 1.3 s.
inline void addSlowRecordRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("delaysMs");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("skip");

    for (int delayMs : {1150, 1250}) {
        for (Spoil spoil : {Spoil::BadStart, Spoil::BadSum}) {
            QTest::addRow("queues, %d ms, %s on the first answer", delayMs, spoilName(spoil))
                << BusyBehaviour::Queue << QList<int>{delayMs} << spoil << 0;
            QTest::addRow("queues, %d ms, %s on the re-send's answer", delayMs, spoilName(spoil))
                << BusyBehaviour::Queue << QList<int>{delayMs} << spoil << 1;
            QTest::addRow("ignores, %d ms, %s on the first answer", delayMs, spoilName(spoil))
                << BusyBehaviour::Ignore << QList<int>{delayMs} << spoil << 0;
        }
    }
    // Answered sooner than its re-send: the spoilt answer comes before the re-send's.
    for (const auto &m : BusyMeters) {
        QTest::addRow("%s, 720 then 1250 ms, a bad start byte on the first answer", m.name)
            << m.busy << QList<int>{720, 1250} << Spoil::BadStart << 0;
    }
    for (Spoil spoil : {Spoil::StrayStart, Spoil::StrayZero, Spoil::StrayStartBeforeParts}) {
        QTest::addRow("queues, 1250 ms, %s on the first answer", spoilName(spoil))
            << BusyBehaviour::Queue << QList<int>{1250} << spoil << 0;
    }
    QTest::newRow("queues, 1000 ms, a bad start byte on the first answer")
        << BusyBehaviour::Queue << QList<int>{1000} << Spoil::BadStart << 0;
    QTest::newRow("queues, 1250 ms, unspoilt") << BusyBehaviour::Queue << QList<int>{1250} << Spoil::None << 0;
    QTest::newRow("ignores, 1250 ms, unspoilt") << BusyBehaviour::Ignore << QList<int>{1250} << Spoil::None << 0;
}

// Columns busy, delayMs and spoil, for a record whose answer holds the start byte 0x3F: its
// first answer is spoilt.
inline void addStartByteRecordRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<Spoil>("spoil");

    for (const auto &m : BusyMeters) {
        QTest::addRow("%s, 900 ms, a bad start byte", m.name) << m.busy << 900 << Spoil::BadStart;
        QTest::addRow("%s, 900 ms, a bad sum", m.name) << m.busy << 900 << Spoil::BadSum;
        QTest::addRow("%s, 750 ms, a bad start byte", m.name) << m.busy << 750 << Spoil::BadStart;
    }
}

// A record name that puts the start byte into the record's answer, followed by a byte that
// would make it the start of an answer longer than several records' answers.
inline QString startByteName(int index)
{
    return QStringLiteral("R?~%1").arg(index);
}

// The names of records 1..count, `prefix` and the index, the odd one named by startByteName.
inline QStringList recordNames(const QString &prefix, int count, int odd = -1)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << (i == odd ? startByteName(i) : prefix + QString::number(i));
    return out;
}

// The size of the payload of single-wave record `index`, one of the scenario's items: the length
// byte of its answer.
inline int recordLength(const MeterScenario &scenario, int index)
{
    const MeterRecord &record = scenario.recordSet(RecordKind::Opm).items.at(index - 1);
    return MeterResponder::recordPayload(RecordKind::Opm, record).size();
}

// The record with no name in the meters of addCutOrPaddedRows, and how a record without a name
// is shown.
constexpr int NamelessRecord = 7;
inline const QString NoName = QStringLiteral("---");

// Columns record, delaysMs, spoil and skip, as addSlowRecordRows, for a queueing meter that
// answers one record after the delay each time it is asked; the answer picked by skip has stray
// bytes around it, or the line cut or padded it.
inline void addCutOrPaddedRows()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QList<int>>("delaysMs");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("skip");

    const auto add = [](int record, int delayMs, Spoil spoil, int skip) {
        QTest::addRow("record %d, %d ms, %s on the %s", record, delayMs, spoilName(spoil),
                      skip == 0 ? "first answer" : "re-send's answer")
            << record << QList<int>{delayMs} << spoil << skip;
    };
    for (Spoil spoil : {Spoil::FourZerosAfter, Spoil::FourZerosBefore, Spoil::ThreeZerosAfter, Spoil::StartInStrayAfter})
        add(3, 1000, spoil, 0);
    for (int delayMs : {1000, 1250}) {
        for (Spoil spoil : {Spoil::ShorterByHighBit, Spoil::ShorterByNextBit, Spoil::ShorterByTwoBits})
            add(3, delayMs, spoil, 1);
    }
    // Without a name the record's answer goes on 01 00 00 after its length byte, as a status
    // answer does.
    for (Spoil spoil : {Spoil::LostLength, Spoil::LostStart})
        add(NamelessRecord, 1000, spoil, 1);
    for (Spoil spoil : {Spoil::FiveZerosAfter, Spoil::StartsAfter, Spoil::NoiseAfter, Spoil::ZerosBeforeParts})
        add(3, 1250, spoil, 1);
    add(3, 1000, Spoil::None, 0);
    add(3, 1000, Spoil::BadStart, 0);
    add(3, 1000, Spoil::LongerByTopBit, 1);
}

// The meter of a row of addCutOrPaddedRows, from one whose records are all items: it queues,
// NamelessRecord has no name, and `record` is answered slowly and spoilt as the row says.
inline MeterScenario cutOrPadded(MeterScenario scenario, int record, const QList<int> &delaysMs, Spoil spoil, int skip)
{
    scenario.recordSet(RecordKind::Opm).items[NamelessRecord - 1].name.clear();
    scenario.busy = BusyBehaviour::Queue;
    scenario.faults = slowSpoilt(onRecord(record), delaysMs, spoil, skip, recordLength(scenario, record));
    return scenario;
}

// The names an import takes from the meter of cutOrPadded.
inline QStringList withNameless(QStringList names)
{
    names[NamelessRecord - 1] = NoName;
    return names;
}

// Device-type answers padded or cut, for a queueing meter that tells its type after one of
// TypeDelaysMs: `request` is whose answer.
struct TypeAnswerSpoil
{
    Spoil spoil;
    int request;
    const char *which;
};
constexpr TypeAnswerSpoil TypeAnswerSpoils[] = {
    {Spoil::FourZerosAfter, 1, "the first answer"},
    {Spoil::ZeroBeforeLength, 2, "the scan's re-send's answer"},
    {Spoil::ZeroBeforeLength, 5, "the identification's re-send's answer"},
};
constexpr int TypeDelaysMs[] = {1100, 1230};

// Columns spoil, chunk (the spoilt answer's first piece, the rest 200 ms later; 0: whole) and
// holding (the record's answer holds the start byte), for a meter that answers at once.
// `givenUp`: also a length byte longer than all the meter sends, on which the exchange gives up
// (the link asks again; the window's import would wait for the user).
inline void addFastRows(bool givenUp)
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<bool>("holding");

    QTest::newRow("a bad start byte") << Spoil::BadStart << 0 << false;
    QTest::newRow("a bad sum") << Spoil::BadSum << 0 << false;
    QTest::newRow("a bad start byte, the rest 200 ms after the first 5 bytes") << Spoil::BadStart << 5 << false;
    QTest::newRow("a bad sum, the sum 200 ms after the rest") << Spoil::BadSum << -1 << false;
    QTest::newRow("a bad start byte on an answer holding the start byte") << Spoil::BadStart << 0 << true;
    QTest::newRow("a bad sum on an answer holding the start byte") << Spoil::BadSum << 0 << true;
    // Shorter: the sum is taken early and is wrong. Longer by a little: the answer to the re-send
    // makes it whole, with a wrong sum.
    for (Spoil spoil : {Spoil::ShorterByHighBit, Spoil::LongerByLowBit})
        QTest::addRow("%s", spoilName(spoil)) << spoil << 0 << false;
    if (givenUp)
        QTest::addRow("%s", spoilName(Spoil::LongerByTopBit)) << Spoil::LongerByTopBit << 0 << false;
}

// The fault of a row of addFastRows on single-wave record `record`, one of the scenario's
// items: its answer spoilt, in pieces `chunk` bytes first (-1: all but the last, 0: whole) and
// the rest 200 ms later. Returns the time its pieces take.
inline int spoilFastAnswer(MeterScenario *scenario, int record, Spoil spoil, int chunk)
{
    const int length = recordLength(*scenario, record);
    MeterFault fault = spoilt(onRecord(record), spoil, 0, 1, length);
    if (chunk != 0) {
        fault.chunks = {chunk > 0 ? chunk : length + 4}; // all but the last of the payload and five bytes
        fault.pauseMs = 200;
    }
    scenario->faults = {fault};
    return fault.pauseMs;
}

// An answer still owed is awaited this long after the request written last or the bytes the
// meter sent last, whichever came later: the longest an exchange accepts an answer (1.3 s after
// its request) and 100 ms. A fast meter's spoilt answer does not count as its answer, so the
// renewed request waits that long for it.
constexpr int OwedAnswerWaitMs = 1300 + 100;

// What a loaded machine may add to that, holding the program and the meter up 150 ms at a time:
// to the read of the last bytes (the wait runs from it), to the write of the renewed request and
// to the meter's read of it; and the meter's own time to answer a re-send.
constexpr int LoadSlackMs = 3 * 150 + 50;

// The spoilt answer's request was written at most three times by its exchange and renewed once,
// no later than one owed answer's wait after the later of the spoilt answer's own pieces
// (`answerMs`) and the exchange's last write (the meter answers a re-send at once). The meter
// logs a re-send after the spoilt answer as a request of its own, so every write counts here.
inline void renewedWithinAnAnswerWait(const QList<MeterRequest> &requests, const QByteArray &request, int answerMs)
{
    QList<qint64> sentMs;
    for (const MeterRequest &r : requests) {
        if (r.bytes == request)
            sentMs << r.atMs;
    }
    const int mostWrites = 3; // the request and two re-sends
    QVERIFY2(sentMs.size() >= 2 && sentMs.size() <= mostWrites + 1, qPrintable(QStringLiteral("%1 sends").arg(sentMs.size())));
    const qint64 costMs = sentMs.last() - sentMs.first();
    const qint64 lastWriteMs = sentMs.at(sentMs.size() - 2) - sentMs.first();
    qInfo("the renewed request went out %lld ms after the first (its exchange wrote last after %lld ms)", costMs,
          lastWriteMs);
    QVERIFY2(costMs < std::max<qint64>(answerMs, lastWriteMs) + OwedAnswerWaitMs + LoadSlackMs,
             qPrintable(QStringLiteral("%1 ms").arg(costMs)));
}

} // namespace SpoiltMeter
