#pragma once

#include <QByteArray>

// Counts the complete answers in the bytes read from the meter, across reads, framed as the
// protocol frames them (Answer in protocol.h). Bytes that cannot start an answer are skipped
// one at a time. It checks no sum: it only tells how many answers the meter has sent so far,
// so that an exchange knows how many of its requests may still be answered after it ended.
class AnswerCounter
{
public:
    void add(const QByteArray &bytes);
    int complete() const { return answers; }

private:
    QByteArray pending; // the start of an answer not yet complete
    int answers = 0;
};
