// Counting the meter's answers in the bytes of an exchange, however the reads split them: only
// sound answers count, and whatever one fault on the line does to the meter's answers, never
// more than it sent.
#include "answercounter.h"
#include "meterresponder.h"
#include "protocol.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

class AnswerCounterTest : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void neverMoreThanSent_data();
    void neverMoreThanSent();
};

namespace {
// A status answer (length 1), a data answer with a 3-byte payload and one whose payload holds
// the start byte.
const QByteArray Status = QByteArray::fromHex("3f01000001" "41");
const QByteArray Plain = QByteArray::fromHex("3f030100" "112233" "a9");
const QByteArray Data = QByteArray::fromHex("3f030100" "3f3f3f" "00");
// A data answer whose payload holds the start byte followed by a length that would make it
// the start of an answer longer than the ones after it.
const QByteArray Holding = QByteArray::fromHex("3f040100" "523f7e31" "84");

QByteArray badStart(QByteArray answer)
{
    answer[0] = 0x00;
    return answer;
}

QByteArray badSum(QByteArray answer)
{
    answer[answer.size() - 1] = static_cast<char>(answer.back() + 1);
    return answer;
}

QByteArray withLength(QByteArray answer, int length)
{
    answer[1] = static_cast<char>(length);
    return answer;
}

QList<QByteArray> byteByByte(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (char c : bytes)
        out << QByteArray(1, c);
    return out;
}
} // namespace

void AnswerCounterTest::counts_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("answers");

    QTest::newRow("nothing") << QList<QByteArray>{} << 0;
    QTest::newRow("one answer") << QList<QByteArray>{Status} << 1;
    QTest::newRow("two in one read") << QList<QByteArray>{Status + Data} << 2;
    QTest::newRow("split after the start byte") << QList<QByteArray>{Data.left(1), Data.mid(1)} << 1;
    QTest::newRow("split in the payload") << QList<QByteArray>{Data.left(5), Data.mid(5)} << 1;
    QTest::newRow("byte by byte") << byteByByte(Data + Status) << 2;
    QTest::newRow("an answer not yet whole") << QList<QByteArray>{Status, Data.left(6)} << 1;
    QTest::newRow("empty reads between") << QList<QByteArray>{QByteArray(), Status.left(2), QByteArray(), Status.mid(2)} << 1;
    QTest::newRow("the start byte inside an answer") << QList<QByteArray>{Holding + Status + Data} << 3;
    QTest::newRow("the same in parts") << QList<QByteArray>{Holding.left(6), Holding.mid(6) + Status, Data} << 3;

    // Only a sound answer counts: what the line spoilt is passed over, and the sound answers
    // behind it count.
    QTest::newRow("a bad start byte") << QList<QByteArray>{badStart(Status)} << 0;
    QTest::newRow("a bad sum") << QList<QByteArray>{badSum(Status)} << 0;
    QTest::newRow("a bad start byte, then answers") << QList<QByteArray>{badStart(Plain), Status + Data} << 2;
    QTest::newRow("a bad start byte, then answers byte by byte") << byteByByte(badStart(Plain) + Status + Data) << 2;
    QTest::newRow("a bad sum, then answers") << QList<QByteArray>{badSum(Status), Data, Status} << 2;
    // A shorter length frames a whole "answer" inside the real one, which sums wrong.
    QTest::newRow("a shorter length byte") << QList<QByteArray>{withLength(Plain, 0), Status} << 1;
    QTest::newRow("the length byte lost") << QList<QByteArray>{Plain.left(1) + Plain.mid(2), Status} << 1;
    QTest::newRow("the start byte lost") << QList<QByteArray>{Plain.mid(1), Status} << 1;
    // A start byte whose length takes in more bytes than have come, in a spoilt answer or among
    // stray bytes: the answers behind it count once those bytes are in and it sums wrong.
    QTest::newRow("a longer length byte, then an answer") << QList<QByteArray>{withLength(Status, 10), Data} << 0;
    QTest::newRow("the same once the bytes of its length have come")
        << QList<QByteArray>{withLength(Status, 10), Data, Status} << 2;
    QTest::newRow("a bad start byte on an answer holding a start byte")
        << QList<QByteArray>{badStart(Holding), Status, Data} << 0;
    QTest::newRow("the same once the bytes of its start byte's length have come")
        << QList<QByteArray>{badStart(Holding), Status, Data, QByteArray(131, 0), Status} << 3;
    QTest::newRow("a stray start byte and a long length")
        << QList<QByteArray>{Status + QByteArray::fromHex("27003fee0005") + Status + Data} << 1;
    QTest::newRow("a stray start byte before an answer's")
        << byteByByte(Status + QByteArray::fromHex("3f003f003f") + Data + Status) << 1;

    // Stray bytes are no answer.
    QTest::newRow("noise before an answer") << QList<QByteArray>{QByteArray::fromHex("00ff12") + Status} << 1;
    QTest::newRow("zeros between answers") << QList<QByteArray>{Status + QByteArray(5, 0) + Data} << 2;
    QTest::newRow("a stray start byte and zero, then an answer in parts")
        << QList<QByteArray>{Status + QByteArray::fromHex("3f00"), Data.left(3), Data.mid(3)} << 2;
    QTest::newRow("start bytes and zeros, then answers")
        << byteByByte(Status + QByteArray::fromHex("3f003f00") + Plain + Status) << 3;
    // Stray bytes that are a sound answer themselves cannot be told from one.
    QTest::newRow("stray bytes that form an answer") << QList<QByteArray>{QByteArray::fromHex("3f0000003f") + Status} << 2;
}

void AnswerCounterTest::counts()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, answers);

    AnswerCounter counter;
    for (const QByteArray &read : reads)
        counter.add(read);
    QCOMPARE(counter.count(), answers);
}

namespace {

// The meter's answers to every command it knows, each size it sends: identity, counts, a record
// of each kind (one whose name holds the start byte and whose floats begin with it), a real-time
// value, the set-clock acknowledgement and the status answers of an import.
QList<QByteArray> meterAnswers()
{
    MeterScenario scenario;
    for (int k = 0; k < RecordKindCount; ++k) {
        const auto kind = static_cast<RecordKind>(k);
        scenario.recordSet(kind).items << MeterResponder::generatedRecord(kind, 0, 1);
    }
    MeterRecord odd = MeterResponder::generatedRecord(RecordKind::Opm, 1, 2);
    odd.name = QStringLiteral("R?~2");
    odd.waves.first().power = 0.5f;  // 3f 00 00 00
    odd.waves.first().linear = 1.0f; // 3f 80 00 00
    odd.waves.first().ref = 0.75f;   // 3f 40 00 00
    scenario.recordSet(RecordKind::Opm).items << odd;
    scenario.recordSet(RecordKind::Opm).items << MeterRecord(); // no name, no waves

    MeterResponder meter(scenario);
    QList<QByteArray> out;
    for (const QByteArray &request :
         {devTypeRequest(), devModelRequest(), devVersionRequest(), opmRecordCountRequest(), ponRecordCountRequest(),
          opmRecordRequest(1), opmRecordRequest(2), opmRecordRequest(3), waveRecordRequest(1), ponRecordRequest(1),
          xgPonRecordRequest(1), realTimeValueRequest(), setDateTimeRequest(2024, 3, 5, 14, 7, 9), opmRecordRequest(9)})
        out << meter.reply(request).bytes;
    for (int code : {3, 4, 2})
        out << MeterResponder::statusAnswer(code);
    return out;
}

// One case: the bytes the line passed on, how many answers the meter sent in them, and how many
// sound answers the stray bytes in them formed by themselves.
struct LineCase
{
    QByteArray bytes;
    int sent = 0;
    int formedByStray = 0;
};

// `sent` answers in a row, spoilt at each place one fault can strike.
using Spoiler = std::function<QList<LineCase>(const QList<QByteArray> &sent)>;

QByteArray joined(const QList<QByteArray> &answers)
{
    QByteArray out;
    for (const QByteArray &a : answers)
        out += a;
    return out;
}

QList<LineCase> unspoilt(const QList<QByteArray> &sent)
{
    return {{joined(sent), int(sent.size()), 0}};
}

QList<LineCase> bitFlipped(const QList<QByteArray> &sent)
{
    QList<LineCase> out;
    const QByteArray line = joined(sent);
    for (int at = 0; at < line.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray spoilt = line;
            spoilt[at] = static_cast<char>(spoilt.at(at) ^ (1 << bit));
            out << LineCase{spoilt, int(sent.size()), 0};
        }
    }
    return out;
}

QList<LineCase> byteLost(const QList<QByteArray> &sent)
{
    QList<LineCase> out;
    const QByteArray line = joined(sent);
    for (int at = 0; at < line.size(); ++at)
        out << LineCase{QByteArray(line).remove(at, 1), int(sent.size()), 0};
    return out;
}

QList<LineCase> byteInserted(const QList<QByteArray> &sent)
{
    QList<LineCase> out;
    const QByteArray line = joined(sent);
    for (int at = 0; at <= line.size(); ++at) {
        for (char c : {'\x00', '\x01', '\x3f', '\x80', '\xff'})
            out << LineCase{QByteArray(line).insert(at, c), int(sent.size()), 0};
    }
    return out;
}

int soundAnswersIn(const QByteArray &bytes)
{
    AnswerCounter alone;
    alone.add(bytes);
    return alone.count();
}

// Stray bytes of many kinds and lengths before, between and after the answers: zeros, start
// bytes and zeros, a start byte with a long length, and random noise.
QList<LineCase> strayBytes(const QList<QByteArray> &sent)
{
    QList<QByteArray> strays;
    for (int n = 1; n <= 8; ++n)
        strays << QByteArray(n, '\0');
    for (const char *hex : {"3f", "3f00", "3f3f", "3f003f003f", "3f00000000", "27003fee0005", "8501cc9e4e4d1597", "ff3f01"})
        strays << QByteArray::fromHex(hex);
    QRandomGenerator noise(20261218);
    for (int i = 0; i < 24; ++i) {
        QByteArray random(8, '\0');
        for (char &c : random)
            c = static_cast<char>(noise.bounded(256));
        strays << random;
    }
    QList<LineCase> out;
    for (int at = 0; at <= sent.size(); ++at) {
        for (const QByteArray &stray : qAsConst(strays)) {
            QList<QByteArray> line = sent;
            line.insert(at, stray);
            out << LineCase{joined(line), int(sent.size()), soundAnswersIn(stray)};
        }
    }
    return out;
}

// The ways the reads may split the bytes. The count takes no clock, so the pauses between
// reads cannot change it: how the bytes are cut is all that can.
using Split = QList<QByteArray> (*)(const QByteArray &);

QList<QByteArray> whole(const QByteArray &bytes)
{
    return {bytes};
}

QList<QByteArray> inPieces(const QByteArray &bytes)
{
    static const int sizes[] = {3, 1, 9, 2, 17, 5};
    QList<QByteArray> out;
    for (int at = 0, k = 0; at < bytes.size(); at += sizes[k], k = (k + 1) % 6)
        out << bytes.mid(at, sizes[k]);
    return out;
}

int counted(const QList<QByteArray> &reads)
{
    AnswerCounter counter;
    for (const QByteArray &read : reads)
        counter.add(read);
    return counter.count();
}

} // namespace

Q_DECLARE_METATYPE(Spoiler)

void AnswerCounterTest::neverMoreThanSent_data()
{
    QTest::addColumn<Spoiler>("spoil");
    QTest::newRow("nothing spoilt") << Spoiler(unspoilt);
    QTest::newRow("a bit flipped") << Spoiler(bitFlipped);
    QTest::newRow("a byte lost") << Spoiler(byteLost);
    QTest::newRow("a byte inserted") << Spoiler(byteInserted);
    QTest::newRow("stray bytes") << Spoiler(strayBytes);
}

// The meter's answers, 1 to 4 in a row, each sequence with one fault at every place it can
// strike, delivered whole, byte by byte and in pieces: the count is never above the answers
// sent (but for stray bytes that form a sound answer themselves), and exact when nothing is
// spoilt. Counting too many ends the wait for an answer still owed and lets the next request
// take it.
void AnswerCounterTest::neverMoreThanSent()
{
    QFETCH(Spoiler, spoil);

    const QList<QByteArray> answers = meterAnswers();
    const bool exact = QTest::currentDataTag() == QLatin1String("nothing spoilt");
    int cases = 0;
    for (int inARow = 1; inARow <= 4; ++inARow) {
        for (int first = 0; first < answers.size(); ++first) {
            QList<QByteArray> sent;
            for (int k = 0; k < inARow; ++k)
                sent << answers.at((first + k) % answers.size());
            for (const LineCase &c : spoil(sent)) {
                for (Split split : {whole, byteByByte, inPieces}) {
                    const int n = counted(split(c.bytes));
                    ++cases;
                    const bool right = exact ? n == c.sent : n <= c.sent + c.formedByStray;
                    if (!right) {
                        QFAIL(qPrintable(QStringLiteral("%1 counted of %2 sent in %3 (split %4)")
                                             .arg(n)
                                             .arg(c.sent)
                                             .arg(QString::fromLatin1(c.bytes.toHex(' ')))
                                             .arg(split == whole ? "whole" : split == inPieces ? "in pieces" : "byte by byte")));
                    }
                }
            }
        }
    }
    qInfo("%d cases", cases);
}

QTEST_GUILESS_MAIN(AnswerCounterTest)
#include "test_answercounter.moc"
