#pragma once

// The cases of a meter that is slow to answer one request, shared by the serial link's tests
// and the window's.

#include "busymeter.h"
#include "meterscenario.h"
#include "virtualmeter.h"

#include <QtTest>


namespace SlowMeter {
enum class BesidePort;
}
Q_DECLARE_METATYPE(SlowMeter::BesidePort)

namespace SlowMeter {

// Columns busy, delayMs and mostSends: how often the slow request may go out at the most. The
// exchange re-sends before its fourth and fifth read (about 700 and 800 ms after the request on
// an idle machine), each only when nothing had come. A loaded machine stretches those waits
// while the meter's delay stays, so any count up to mostSends is right; what is checked is that
// each send after the first is a re-send in the meter's sense (sendsFit).
inline void addLatencyRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("mostSends");

    const struct { int delayMs, most; } delays[] = {{550, 1}, {650, 2}, {750, 3}, {850, 3}, {1000, 3}};
    for (const auto &d : delays) {
        QTest::addRow("queues, %d ms", d.delayMs) << BusyBehaviour::Queue << d.delayMs << d.most;
        QTest::addRow("ignores, %d ms", d.delayMs) << BusyBehaviour::Ignore << d.delayMs << d.most;
    }
}

// The sends of `asked` requests as the meter logged them, one of them slow. Fits when every
// send beyond the asked ones is a re-send (the same request again before any whole answer
// went out: never one sent again once its answer had come) and the slow one went out
// mostSends times at the most.
inline bool sendsFit(const QList<MeterRequest> &sends, int asked, int mostSends)
{
    int resends = 0;
    for (const MeterRequest &r : sends)
        resends += r.resend;
    if (sends.size() - resends == asked && 1 + resends <= mostSends)
        return true;
    qWarning("%d sends for %d requests, %d of them re-sends; the slow one may go out %d times",
             int(sends.size()), asked, resends, mostSends);
    return false;
}

// Columns busy, delaysMs and firstStatus: one record is answered after the first delay, its
// re-send (and every later request for it) after the second, as a meter whose load varies
// does; a queueing meter answers the re-send that long after the first answer. firstStatus: the
// first answer is a status answer with this code (-1: the record).
inline void addVariedRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("delaysMs");
    QTest::addColumn<int>("firstStatus");

    for (const auto &m : BusyMeters) {
        QTest::addRow("%s, 720 then 1150 ms", m.name) << m.busy << QList<int>{720, 1150} << -1;
        QTest::addRow("%s, 750 then 1250 ms", m.name) << m.busy << QList<int>{750, 1250} << -1;
        QTest::addRow("%s, a retry status after 750 ms, then 1250 ms", m.name) << m.busy << QList<int>{750, 1250} << 3;
    }
}

// The faults of a row of addVariedRows, on the record with this index.
inline QList<MeterFault> variedFaults(int record, const QList<int> &delaysMs, int firstStatus)
{
    MeterFault slow;
    slow.record = record;
    slow.times = 100;
    slow.delaysMs = delaysMs;
    QList<MeterFault> faults{slow};
    if (firstStatus >= 0) {
        MeterFault status;
        status.record = record;
        status.status = firstStatus;
        faults << status;
    }
    return faults;
}

// An exchange waits 1.3 s at most: it gives up on an answer that takes this long, unless a
// loaded machine stretched its waits past the answer.
constexpr int GivenUpDelayMs = 1600;

// Columns busy and slowTimes (how many sends of the request are slow).
inline void addGivenUpRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<int>("slowTimes");

    QTest::newRow("queues, only the first slow") << BusyBehaviour::Queue << 1;
    QTest::newRow("queues, every send slow") << BusyBehaviour::Queue << 3;
    QTest::newRow("ignores") << BusyBehaviour::Ignore << 1;
}

// The port listed after a meter that is slow to tell its type.
enum class BesidePort {
    Silent, // nothing behind it answers
    Junk    // answers anything at once with bytes that are no answer
};

// Columns busy, typeDelays and beside. One delay: every device-type request is answered after
// that long. Several: the meter's first requests are answered after these in turn, whatever
// they ask (the scan's request, its re-send, the identification's first request).
inline void addSlowTypeRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<QList<int>>("typeDelays");
    QTest::addColumn<BesidePort>("beside");

    const struct { BesidePort beside; const char *name; } ports[] = {
        {BesidePort::Silent, "a silent port"}, {BesidePort::Junk, "a port answering junk"}};
    for (const auto &port : ports) {
        for (int delayMs : {850, 950, 1100}) {
            QTest::addRow("queues, %d ms, before %s", delayMs, port.name)
                << BusyBehaviour::Queue << QList<int>{delayMs} << port.beside;
            QTest::addRow("ignores, %d ms, before %s", delayMs, port.name)
                << BusyBehaviour::Ignore << QList<int>{delayMs} << port.beside;
        }
        QTest::addRow("queues, 760/400/760 ms, before %s", port.name)
            << BusyBehaviour::Queue << QList<int>{760, 400, 760} << port.beside;
    }
}

// The faults of a row of addSlowTypeRows.
inline QList<MeterFault> slowTypeFaults(const QList<int> &typeDelays)
{
    QList<MeterFault> faults;
    if (typeDelays.size() == 1) {
        MeterFault f;
        f.always = true;
        f.command = 0x01;
        f.delayMs = typeDelays.first();
        return {f};
    }
    for (int i = 0; i < typeDelays.size(); ++i) {
        MeterFault f;
        f.request = i + 1;
        f.delayMs = typeDelays.at(i);
        faults << f;
    }
    return faults;
}

} // namespace SlowMeter
