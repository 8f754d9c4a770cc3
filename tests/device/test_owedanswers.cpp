// How long the answers a meter still owes are awaited: each from the request written last or
// the answer before it, longer for a meter slower than an exchange accepts, never past the time
// the last could come.
#include "owedanswers.h"

#include <QtTest>

class OwedAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void waits_data();
    void waits();
};

namespace {

const int WaitMs = 1400;
const QByteArray Answer = QByteArray::fromHex("3f0100000141");
const QByteArray Spoilt = QByteArray::fromHex("000100000141"); // its start byte spoilt
const QByteArray Part = QByteArray::fromHex("3f05");             // the start of a longer answer
// A data answer whose sum the line spoilt, holding a start byte whose length takes in more.
const QByteArray SpoiltHolding = QByteArray::fromHex("3f040100523f7e3185");
// Stray bytes, then the first and the last bytes of an answer.
const QByteArray StrayThenStart = QByteArray::fromHex("3f00" "3f0301");
const QByteArray Rest = QByteArray::fromHex("003f3f3f00");

// Plays `script`, events separated by blanks: "w700" a request written at 700 ms, "a720" an
// answer read at 720 ms, "s720" one with a spoilt start byte, "p720" the first bytes of one,
// "b2800" an answer found waiting unread at 2800 ms, "e720" the end of the exchange; "h720"
// SpoiltHolding, "g720" StrayThenStart, "r720" Rest. `lastMs` is the last event's time.
OwedAnswers play(const QString &script, qint64 *lastMs)
{
    OwedAnswers owed(WaitMs);
    for (const QString &event : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qint64 at = event.mid(1).toLongLong();
        *lastMs = at;
        switch (event.at(0).toLatin1()) {
        case 'w': owed.wrote(at); break;
        case 'a': owed.add(Answer, at); break;
        case 's': owed.add(Spoilt, at); break;
        case 'p': owed.add(Part, at); break;
        case 'b': owed.add(Answer, at, false); break;
        case 'h': owed.add(SpoiltHolding, at); break;
        case 'g': owed.add(StrayThenStart, at); break;
        case 'r': owed.add(Rest, at); break;
        case 'e': owed.ended(at); break;
        }
    }
    return owed;
}

} // namespace

void OwedAnswersTest::waits_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("outstanding");
    QTest::addColumn<int>("dueMs");  // the next answer's latest time
    QTest::addColumn<int>("lastMs"); // some answer may still come before this, none after

    QTest::newRow("answered at once") << "w0 a40 e40" << 0 << 0 << 0;
    QTest::newRow("a re-send answered after the first answer") << "w0 w700 a720 e720" << 1 << 720 + WaitMs << 720 + WaitMs;
    QTest::newRow("which came slower than the first") << "w0 w700 a720 e720 a1870" << 0 << 0 << 0;
    QTest::newRow("a re-send after the answer began") << "w0 w200 w300 a1000 e1000" << 2 << 1000 + WaitMs << 1000 + 2 * WaitMs;
    QTest::newRow("each answer renews the wait")
        << "w0 w700 w800 a1000 e1000 a2000" << 1 << 2000 + WaitMs << 1000 + 2 * WaitMs;
    QTest::newRow("nothing came: from the last request") << "w0 w700 w800 e1300" << 3 << 800 + WaitMs << 1300 + 3 * WaitMs;
    // 1600 ms for the first request: the next answers may take as long, and a quarter more.
    QTest::newRow("slower than an exchange accepts") << "w0 w700 w800 e1300 a1600" << 2 << 1600 + 2000 << 1300 + 3 * WaitMs;
    QTest::newRow("and so the one after it") << "w0 w700 w800 e1300 a1600 a3200" << 1 << 3200 + 2000 << 1300 + 3 * WaitMs;
    QTest::newRow("never past the last one's time") << "w0 w700 w800 e1300 a2800" << 2 << 1300 + 3 * WaitMs << 1300 + 3 * WaitMs;
    QTest::newRow("answers that waited unread renew the wait, not the pace")
        << "w0 w700 w800 e1300 b2800 b2800" << 1 << 2800 + WaitMs << 1300 + 3 * WaitMs;
    // The answer after one found waiting took at most 2400 ms from its own request.
    QTest::newRow("and the pace after them from the request")
        << "w0 w700 w800 e1300 b2600 a3100" << 1 << 1300 + 3 * WaitMs << 1300 + 3 * WaitMs;
    QTest::newRow("a quick one after them") << "w0 w700 w800 e1300 b1500 a1600" << 1 << 1600 + WaitMs << 1300 + 3 * WaitMs;
    QTest::newRow("one request, nothing came") << "w0 e1300" << 1 << WaitMs << 1300 + WaitMs;
    // Only a sound answer counts; any other bytes renew the wait but never end it.
    QTest::newRow("a spoilt answer does not count") << "w0 w700 w800 s1000 e1000" << 3 << 1000 + WaitMs << 1000 + 3 * WaitMs;
    QTest::newRow("but renews the wait") << "w0 w700 w800 a1000 e1000 s2100" << 2 << 2100 + WaitMs << 1000 + 2 * WaitMs;
    QTest::newRow("and the answer after it still counts")
        << "w0 w700 w800 a1000 e1000 s2000 a3000" << 1 << 1000 + 2 * WaitMs << 1000 + 2 * WaitMs;
    // The next sound answer followed the spoilt one, not the request written first: the pace
    // is the meter's, 1000 ms, not the 2000 ms since that request.
    QTest::newRow("and the pace after it from the spoilt answer")
        << "w0 w700 w800 s1000 e1000 a2000 a3000" << 1 << 3000 + WaitMs << 1000 + 3 * WaitMs;
    QTest::newRow("a spoilt answer holding a start byte") << "w0 h40 e40" << 1 << 40 + WaitMs << 40 + WaitMs;
    QTest::newRow("the first bytes of an answer renew the wait")
        << "w0 w700 w800 a1000 e1000 p2300" << 2 << 2300 + WaitMs << 1000 + 2 * WaitMs;
    QTest::newRow("but not past the last one's time")
        << "w0 w700 w800 a1000 e1000 p3000" << 2 << 1000 + 2 * WaitMs << 1000 + 2 * WaitMs;
    QTest::newRow("stray bytes before an answer in parts")
        << "w0 w700 w800 a1000 e1000 g2000 r2001" << 1 << 2001 + WaitMs << 1000 + 2 * WaitMs;
    // A loaded machine stretched the exchange's reads, and it took an answer after 1450 ms: the
    // ones still owed may each take as long, and a quarter more.
    QTest::newRow("an exchange took an answer slower than it accepts")
        << "w0 w1100 w1200 a1450 e1450" << 2 << 1450 + 1812 << 1450 + 2 * 1812;
    QTest::newRow("but no more than twice the wait each")
        << "w0 w1100 w4000 a4100 e4100" << 2 << 4100 + 2 * WaitMs << 4100 + 2 * 2 * WaitMs;
    QTest::newRow("nothing is awaited before the exchange ends") << "w0 w700" << 2 << -1 << -1;
}

void OwedAnswersTest::waits()
{
    QFETCH(QString, script);
    QFETCH(int, outstanding);
    QFETCH(int, dueMs);
    QFETCH(int, lastMs);

    qint64 last = 0;
    const OwedAnswers owed = play(script, &last);
    QCOMPARE(owed.outstanding(), outstanding);
    if (outstanding == 0 || dueMs < 0) {
        QVERIFY(!owed.awaited(last));
        QVERIFY(!owed.mayStillCome(last));
        return;
    }
    QCOMPARE(owed.dueMs(), qint64(dueMs));
    QVERIFY(owed.awaited(dueMs - 1));
    QVERIFY(!owed.awaited(dueMs));
    QVERIFY(owed.mayStillCome(lastMs - 1));
    QVERIFY(!owed.mayStillCome(lastMs));
}

QTEST_GUILESS_MAIN(OwedAnswersTest)
#include "test_owedanswers.moc"
