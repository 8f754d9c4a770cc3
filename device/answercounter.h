#pragma once

#include <QByteArray>

// Counts the sound answers the meter has sent, in the bytes read from it across reads. The
// exchanges use the count to tell how many of their requests may still be answered.
//
// A sound answer is a start byte, as many bytes as its length byte says (Answer in protocol.h),
// and its sum right. Nothing else counts: an answer the line spoilt (a byte flipped, lost or
// inserted) is passed over a byte at a time, as are stray bytes, so a sound answer behind them
// still counts. Counting too few only makes the exchanges wait for an answer that will not come,
// and that wait is bounded (OwedAnswers); counting too many would end it early and let the next
// request take an answer to an earlier one. The only bytes taken for an answer that the meter did
// not send are bytes that form a sound answer themselves, which nothing can tell apart.
//
// Where a start byte's answer has not yet come whole, counting waits for the rest, as no later
// answer can be told from its payload before then.
class AnswerCounter
{
public:
    void add(const QByteArray &bytes);
    int count() const { return answers; }
    // The bytes passed over so far: part of no sound answer.
    int passedOver() const { return passed; }

private:
    QByteArray pending; // the bytes from a start byte whose answer has not yet come whole
    int answers = 0;
    int passed = 0;
};
