#pragma once

// The cases of a meter that is slow to answer one request, shared by the serial link's tests
// and the window's.

#include "meterscenario.h"

#include <QtTest>

Q_DECLARE_METATYPE(BusyBehaviour)

namespace SlowMeter {
enum class BesidePort;
}
Q_DECLARE_METATYPE(SlowMeter::BesidePort)

namespace SlowMeter {

// Columns busy, delayMs and the range of times the slow request goes out (fewestSends,
// mostSends). The first re-send goes about 700 ms after the request, the second about 800 ms
// after, each only when nothing had come.
inline void addLatencyRows()
{
    QTest::addColumn<BusyBehaviour>("busy");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("fewestSends");
    QTest::addColumn<int>("mostSends");

    const struct { int delayMs, fewest, most; } delays[] = {
        {550, 1, 1}, {650, 1, 2}, {750, 1, 3}, {850, 2, 3}, {1000, 3, 3}};
    for (const auto &d : delays) {
        QTest::addRow("queues, %d ms", d.delayMs) << BusyBehaviour::Queue << d.delayMs << d.fewest << d.most;
        QTest::addRow("ignores, %d ms", d.delayMs) << BusyBehaviour::Ignore << d.delayMs << d.fewest << d.most;
    }
}

// An exchange waits 1.3 s at most: it gives up on an answer that takes this long.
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
