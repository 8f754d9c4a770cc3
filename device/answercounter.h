#pragma once

#include <QByteArray>

// Counts the answers the meter has sent, in the bytes read from it across reads, whatever the
// line did to them: a spoilt answer is still one answer, and stray bytes around answers are
// none. The exchanges use the count to tell how many of their requests may still be answered.
//
// The rule, in one place: answers follow one another, each as long as its length byte says
// (Answer in protocol.h). The bytes at the front are taken for the next answer when they make a
// whole answer whose sum is right, counting its start byte as the start byte whatever came
// (the line may have spoilt just that byte). When they do not, and a whole answer with its
// start byte and sum right begins further on within the bytes the front one would span, the
// bytes before it were stray and are dropped. Otherwise a front whose bytes have all come is
// an answer spoilt on the line (a bad sum, say), and counts. A start byte inside an answer
// never starts one, so an answer that holds the start byte is not cut in two.
class AnswerCounter
{
public:
    void add(const QByteArray &bytes);
    int complete() const { return answers; }

private:
    // The whole answer that begins at `at`, counting its first byte as the start byte; its size,
    // or 0 when its bytes have not all come.
    int wholeAt(int at) const;
    // Whether the whole answer of `size` bytes at `at` has its sum right.
    bool sumRightAt(int at, int size) const;
    // Where a whole answer with its start byte and sum right begins within (0, before); -1 if
    // nowhere.
    int soundAnswerWithin(int before) const;

    QByteArray pending; // bytes not yet counted: the start of the next answer, or stray ones
    int answers = 0;
};
