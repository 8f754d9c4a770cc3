// Counting the meter's answers in the bytes of an exchange, however the reads split them.
#include "answercounter.h"

#include <QtTest>

class AnswerCounterTest : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
};

namespace {
// A status answer (length 1) and a data answer with a 3-byte payload that holds the start byte.
const QByteArray Status = QByteArray::fromHex("3f01000001" "41");
const QByteArray Data = QByteArray::fromHex("3f030100" "3f3f3f" "00");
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
    QTest::newRow("byte by byte") << [] {
        QList<QByteArray> bytes;
        for (char c : Data + Status)
            bytes << QByteArray(1, c);
        return bytes;
    }() << 2;
    QTest::newRow("noise before an answer") << QList<QByteArray>{QByteArray::fromHex("00ff12") + Status} << 1;
    QTest::newRow("an answer not yet whole") << QList<QByteArray>{Status, Data.left(6)} << 1;
    QTest::newRow("empty reads between") << QList<QByteArray>{QByteArray(), Status.left(2), QByteArray(), Status.mid(2)} << 1;
}

void AnswerCounterTest::counts()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, answers);

    AnswerCounter counter;
    for (const QByteArray &read : reads)
        counter.add(read);
    QCOMPARE(counter.complete(), answers);
}

QTEST_GUILESS_MAIN(AnswerCounterTest)
#include "test_answercounter.moc"
