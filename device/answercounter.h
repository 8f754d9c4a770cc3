#pragma once

#include <QByteArray>

#include <optional>

// Counts the answers the meter has sent, in the bytes read from it across reads, whatever the
// line did to them: a spoilt answer is still one answer, and stray bytes around answers are
// none. The exchanges use the count to tell how many of their requests may still be answered.
//
// The rule, in one place: answers follow one another, each as long as its length byte says
// (Answer in protocol.h).
//  - The bytes at the front are the next answer when they make a whole answer whose sum is
//    right, counting its first byte as the start byte whatever came (the line may have spoilt
//    just that byte).
//  - When they do not, and a whole answer with its start byte and sum right begins further on
//    within the bytes the front one would span, the bytes before it were stray: dropped.
//  - Otherwise a front whose bytes have all come is an answer spoilt on the line (a bad sum,
//    say), and counts. While a start byte inside it may still begin a whole answer with the
//    bytes to come, it counts only once the line has been quiet for QuietMs: the bytes of one
//    answer follow one another without a pause, so what has not come by then is another
//    answer's.
// A start byte inside an answer never starts one, so an answer that holds the start byte is not
// cut in two.
class AnswerCounter
{
public:
    // A byte takes about a millisecond at 9600 baud, and a USB serial adapter passes what it
    // has on within some 16 ms.
    static constexpr int QuietMs = 50;

    // The bytes of one read, taken at `atMs` (on the monotonic clock).
    void add(const QByteArray &bytes, qint64 atMs);
    // The answers counted by `nowMs`.
    int complete(qint64 nowMs) const;

private:
    void count();
    // Counts the spoilt answers whose time to turn out stray is over by `nowMs`, and what
    // follows them.
    void settle(qint64 nowMs);
    bool quietSince(qint64 nowMs) const { return lastMs && nowMs - *lastMs >= QuietMs; }

    QByteArray pending; // bytes not yet counted: the start of the next answer, or stray ones
    int answers = 0;
    int spoiltFront = 0; // the size of a whole spoilt answer at the front, counted once the line is quiet
    std::optional<qint64> lastMs; // when bytes came last
};
