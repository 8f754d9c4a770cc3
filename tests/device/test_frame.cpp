/*
 * Feeds byte chunks to Frame::receive and checks how the gathered bytes are classified, which of
 * them stay in the frame and whether parseData ran. Bytes add up in the buffer from call to call
 * until an answer is whole, so the cases also show when reset is needed before the next answer.
 * The last four tests cover ownership: markSent, then dispose by the owner and exchangeDone by the
 * worker, where the later of the two deletes the frame.
 */
#include "answers.h"
#include "messagecapture.h"

#include <frame.h>

#include <QtTest>

#include <atomic>
#include <thread>

using namespace answers;

// Lets ParseResult, and lists of it, travel through the QtTest data columns.
Q_DECLARE_METATYPE(ParseResult)

namespace {

// Remembers the payload of every parse, so a test sees whether and what was parsed.
class RecordingFrame : public Frame
{
public:
    // Runs inside receive, after the payload has been filled in; an entry is added even for an
    // empty payload, so the list's size is the number of parses.
    void parseData() override { parsed.append(payload); }
    QList<QByteArray> parsed;
};

// Tells the test when it is destroyed.
template <typename Counter>
class TrackedFrame : public Frame
{
public:
    // Holds the counter by reference, so it must outlive the frame. Counter is a plain int, or an
    // atomic where another thread may delete.
    explicit TrackedFrame(Counter &deletions) : deletions(deletions) {}
    ~TrackedFrame() override { ++deletions; }
    Counter &deletions;
};

using ResultList = QList<ParseResult>;

} // namespace

class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void classifiesEachChunk_data();
    void classifiesEachChunk();
    void keepsTheValidatedParts();
    void badStartByteIsLogged();
    void unresetFrame_data();
    void unresetFrame();
    void resetEmptiesEverything();

    void disposeUnsentDeletesAtOnce();
    void disposeWhileSentDefersToExchangeDone();
    void exchangeDoneWithoutDisposeKeepsFrame();
    void disposeRacingExchangeDoneDeletesOnce();
};

void TestFrame::classifiesEachChunk_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<ResultList>("results"); // one per chunk
    QTest::addColumn<QByteArray>("buffer");  // after the last chunk
    QTest::addColumn<int>("parses");

    // Start byte 3f, length 02, nonzero status 01, a fourth header byte 00, payload 00 2a, then
    // the sum of all bytes before it: 3f + 02 + 01 + 00 + 00 + 2a = 6c.
    const QByteArray data = hex("3f020100002a6c");
    QTest::newRow("data answer") << QList<QByteArray>{data} << ResultList{DataFrame} << data << 1;
    QTest::newRow("3 bytes then the rest") << QList<QByteArray>{data.left(3), data.mid(3)}
                                           << ResultList{Incomplete, DataFrame} << data << 1;
    QTest::newRow("one byte at a time") << QList<QByteArray>{data.left(1), data.mid(1, 1), data.mid(2, 1),
                                                             data.mid(3, 1), data.mid(4, 1), data.mid(5, 1),
                                                             data.mid(6)}
                                        << ResultList{Incomplete, Incomplete, Incomplete, Incomplete,
                                                      Incomplete, Incomplete, DataFrame}
                                        << data << 1;
    // Nothing is judged below 5 bytes, the size of an answer without payload (4 header bytes and
    // the sum), so even a wrong start byte is still Incomplete here. The fifth byte brings
    // CheckFailed and empties the buffer.
    QTest::newRow("4 bytes of noise") << QList<QByteArray>{hex("00112233")} << ResultList{Incomplete}
                                      << hex("00112233") << 0;
    QTest::newRow("5 bytes, bad start") << QList<QByteArray>{hex("0000000000")} << ResultList{CheckFailed}
                                        << QByteArray() << 0;
    QTest::newRow("bad start completed by 2nd chunk") << QList<QByteArray>{hex("1234"), hex("56789a")}
                                                      << ResultList{Incomplete, CheckFailed} << QByteArray() << 0;
    // Length 05 asks for 4 + 5 + 1 = 10 bytes and 5 have come, so they are kept for the next
    // chunk.
    QTest::newRow("good start, payload missing") << QList<QByteArray>{hex("3f05010000")} << ResultList{Incomplete}
                                                 << hex("3f05010000") << 0;
    QTest::newRow("bad sum") << QList<QByteArray>{hex("3f020100002a6d")} << ResultList{CheckFailed} << QByteArray()
                             << 0;
    // The length asks for 7 bytes and 10 came: the last 3 are dropped, not kept as the start of
    // another answer.
    QTest::newRow("surplus bytes cut off") << QList<QByteArray>{data + hex("3f0000")} << ResultList{DataFrame}
                                           << data << 1;
    QTest::newRow("surplus in a later chunk") << QList<QByteArray>{data.left(5), data.mid(5) + hex("ffee")}
                                              << ResultList{Incomplete, DataFrame} << data << 1;
    QTest::newRow("any nonzero status is data") << QList<QByteArray>{answer(0x80, hex("01"))}
                                                << ResultList{DataFrame} << answer(0x80, hex("01")) << 1;
    QTest::newRow("empty data payload") << QList<QByteArray>{dataAnswer({})} << ResultList{DataFrame}
                                        << dataAnswer({}) << 1;

    // 255 is the most the one length byte can hold; the answer is then 260 bytes, cut here into
    // 100, 100 and 60.
    QByteArray longest(255, '\x5a');
    const QByteArray full = dataAnswer(longest);
    QTest::newRow("255-byte payload in chunks") << QList<QByteArray>{full.left(100), full.mid(100, 100), full.mid(200)}
                                                << ResultList{Incomplete, Incomplete, DataFrame} << full << 1;

    // Status answers: code in payload byte 0; retries and reconnection drop the bytes.
    const struct {
        const char *name;
        QByteArray bytes;
        ParseResult result;
        bool kept;
    } statuses[] = {
        {"status 5 (example)", hex("3f010000 0545"), StatusNoMoreRecords, true},
        {"status, no payload (example)", hex("3f0000003f"), StatusOther, true},
        {"status 0", statusAnswer(0), StatusOther, true},
        {"status 1", statusAnswer(1), StatusAck, true},
        {"status 2", statusAnswer(2), StatusReconnect, false},
        {"status 3", statusAnswer(3), StatusRetry3, false},
        {"status 4", statusAnswer(4), StatusRetry4, false},
        {"status 6", statusAnswer(6), StatusNoRtc, true},
        {"status 7", statusAnswer(7), StatusOther, true},
        {"status 255", statusAnswer(255), StatusOther, true},
        {"status code is byte 0 only", answer(0x00, hex("0301")), StatusRetry3, false},
        {"status with bad sum", hex("3f01000005ff"), CheckFailed, false},
    };
    // A status answer is never parsed, so 0 parses are expected throughout; kept tells whether its
    // bytes are still in the buffer afterwards.
    for (const auto &s : statuses)
        QTest::newRow(s.name) << QList<QByteArray>{s.bytes} << ResultList{s.result}
                              << (s.kept ? s.bytes : QByteArray()) << 0;
}

void TestFrame::classifiesEachChunk()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(ResultList, results);
    QFETCH(QByteArray, buffer);
    QFETCH(int, parses);

    RecordingFrame frame;
    ResultList got;
    // One frame takes the chunks in order with no reset between them, as the result depends on
    // what has gathered so far.
    for (const QByteArray &chunk : chunks)
        got.append(frame.receive(chunk));
    QCOMPARE(got, results);
    QCOMPARE(frame.buffer, buffer);
    QCOMPARE(frame.parsed.size(), parses);
}

void TestFrame::keepsTheValidatedParts()
{
    RecordingFrame frame;
    QCOMPARE(frame.receive(answer(0x01, hex("002a"), 0x21) + hex("99")), DataFrame);
    QCOMPARE(frame.header[0], quint8(0x3F));
    QCOMPARE(frame.header[1], quint8(2));
    QCOMPARE(frame.header[2], quint8(0x01));
    QCOMPARE(frame.header[3], quint8(0x21));
    QCOMPARE(frame.payload, hex("002a"));
    // Header and payload without the sum, which is held apart: 3f + 02 + 01 + 21 + 00 + 2a = 8d.
    // The surplus 99 is in neither.
    QCOMPARE(frame.frameBytes, hex("3f020121002a"));
    QCOMPARE(frame.checksum, quint8(0x8d));
    QCOMPARE(frame.parsed, QList<QByteArray>{hex("002a")});
}

void TestFrame::badStartByteIsLogged()
{
    MessageCapture log;
    Frame frame;
    QCOMPARE(frame.receive(hex("0000000000")), CheckFailed);
    QCOMPARE(log.debugLines(), QStringList{"dssss  CheckFalse"});

    // A bad sum behind a good start byte logs nothing. This also relies on the first failure
    // having emptied the buffer: zeros left in front would make the start byte bad again.
    MessageCapture quiet;
    QCOMPARE(frame.receive(hex("3f020100002a6d")), CheckFailed);
    QCOMPARE(quiet.debugLines(), QStringList());
}

void TestFrame::unresetFrame_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("resetBetween");
    QTest::addColumn<ParseResult>("secondResult");
    QTest::addColumn<QByteArray>("secondPayload");

    const QByteArray a = dataAnswer(hex("002a"));
    const QByteArray b = dataAnswer(hex("002b"));
    // The second answer is appended behind the first, whose 7 bytes are then judged again while
    // the new ones are cut off as surplus. The caller gets 00 2a a second time and the new 00 2b
    // is lost, hence the reset between requests.
    QTest::newRow("data, unreset: old answer again") << a << false << DataFrame << hex("002a");
    QTest::newRow("data, reset: new answer") << a << true << DataFrame << hex("002b");
    QTest::newRow("end of records, unreset") << statusAnswer(5) << false << StatusNoMoreRecords << hex("05");
    QTest::newRow("end of records, reset") << statusAnswer(5) << true << DataFrame << hex("002b");
    // Retry, reconnect and a bad sum leave an empty buffer, so the repeated answer can go into the
    // same frame without a reset.
    QTest::newRow("retry clears by itself") << statusAnswer(3) << false << DataFrame << hex("002b");
    QTest::newRow("reconnect clears by itself") << statusAnswer(2) << false << DataFrame << hex("002b");
    QTest::newRow("bad sum clears by itself") << hex("3f020100002a00") << false << DataFrame << hex("002b");
}

void TestFrame::unresetFrame()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, resetBetween);
    QFETCH(ParseResult, secondResult);
    QFETCH(QByteArray, secondPayload);

    RecordingFrame frame;
    frame.receive(first);
    if (resetBetween)
        frame.reset();
    // Drops the parse of the first answer, so that what is compared below comes from the second
    // receive.
    frame.parsed.clear();
    QCOMPARE(frame.receive(dataAnswer(hex("002b"))), secondResult);
    QCOMPARE(frame.payload, secondPayload);
    if (secondResult == DataFrame)
        QCOMPARE(frame.parsed, QList<QByteArray>{secondPayload});
}

void TestFrame::resetEmptiesEverything()
{
    Frame frame;
    frame.receive(answer(0x01, hex("0102"), 0x33));
    frame.reset();
    QVERIFY(frame.buffer.isEmpty());
    QVERIFY(frame.frameBytes.isEmpty());
    QVERIFY(frame.payload.isEmpty());
    for (quint8 b : frame.header)
        QCOMPARE(b, quint8(0));
    QCOMPARE(frame.checksum, quint8(0));

    // A partly received answer is dropped too.
    frame.receive(hex("3f0201"));
    // Without this the leftover 3f 02 01 would join the next bytes into 3f 02 01 3f 02 01 00,
    // whose sum is 84 and not 00, and a sound answer would fail.
    frame.reset();
    QCOMPARE(frame.receive(hex("3f020100002a6c")), DataFrame);
}

void TestFrame::disposeUnsentDeletesAtOnce()
{
    int deletions = 0;
    Frame::dispose(new TrackedFrame<int>(deletions));
    QCOMPARE(deletions, 1);
    // Both calls must accept null and do nothing.
    Frame::dispose(nullptr);
    Frame::exchangeDone(nullptr);
}

void TestFrame::disposeWhileSentDefersToExchangeDone()
{
    int deletions = 0;
    auto *frame = new TrackedFrame<int>(deletions);
    frame->markSent();
    QVERIFY(frame->isSent());
    // The frame is marked as sent, so this only notes that the owner is done with it; the object
    // lives on until exchangeDone.
    Frame::dispose(frame);
    QCOMPARE(deletions, 0);
    // The worker may still be writing into it.
    QCOMPARE(frame->receive(statusAnswer(1)), StatusAck);
    Frame::exchangeDone(frame);
    QCOMPARE(deletions, 1);
}

void TestFrame::exchangeDoneWithoutDisposeKeepsFrame()
{
    int deletions = 0;
    auto *frame = new TrackedFrame<int>(deletions);
    frame->markSent();
    // With no dispose before it, this takes back the sent mark and leaves the frame to its owner.
    Frame::exchangeDone(frame);
    QCOMPARE(deletions, 0);
    QVERIFY(!frame->isSent());

    // Reusable for a second request; once that one is over, dispose deletes at once.
    frame->markSent();
    Frame::exchangeDone(frame);
    Frame::dispose(frame);
    QCOMPARE(deletions, 1);
}

void TestFrame::disposeRacingExchangeDoneDeletesOnce()
{
    // The owner drops the frame while the worker finishes the exchange: whichever comes
    // second must delete it, exactly once.
    constexpr int rounds = 2000;
    // Atomic because the destructor may run on either thread.
    std::atomic<int> deletions{0};
    for (int i = 0; i < rounds; ++i) {
        auto *frame = new TrackedFrame<std::atomic<int>>(deletions);
        frame->markSent();
        std::atomic<bool> go{false};
        // The worker spins until go is set, so that both calls start close together and their
        // order varies between rounds.
        std::thread worker([&] {
            while (!go.load())
                ;
            Frame::exchangeDone(frame);
        });
        go.store(true);
        Frame::dispose(frame);
        // The join must come before go leaves its scope, as the worker reads it by reference, and
        // before the count is read, as the worker may be the one deleting.
        worker.join();
    }
    QCOMPARE(deletions.load(), rounds);
}

QTEST_GUILESS_MAIN(TestFrame)
#include "test_frame.moc"
