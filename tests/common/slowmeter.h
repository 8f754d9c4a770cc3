#pragma once

// The cases of a meter that is slow to answer one request, shared by the serial link's tests
// and the window's.

#include "meterscenario.h"

#include <QtTest>

Q_DECLARE_METATYPE(BusyBehaviour)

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

} // namespace SlowMeter
