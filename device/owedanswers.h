#pragma once

#include "answercounter.h"

#include <QByteArray>
#include <QVector>

#include <optional>

// The requests written on a port and the answers that came for them: how many the meter still
// owes, and until when the next one is awaited before another request may go out.
//
// How the exchanges use it:
//  1. An exchange starts a new one, calls wrote() after each request it writes and add() with
//     the bytes of each read, and ended() once when it reads no more.
//  2. The next exchange on the port, before it writes, reads on while awaited() and add()s what
//     it reads; mayStillCome() tells whether any answer is worth waiting for at all. Until
//     ended(), nothing is awaited.
//
// Answers carry nothing that tells which request they answer. The next one may answer the
// request written last, or come after the answer before it from a meter that answers in turn,
// so it is awaited `waitMs` (as long as an exchange accepts for an answer, and some slack)
// after the later of that request and the last bytes the meter sent; longer when the meter has
// shown itself slower than that (a loaded machine stretches an exchange's reads, and with them
// the time it takes an answer in), but never more than MostWaitFactor times as long. Only a
// sound answer counts (AnswerCounter) and ends the wait for it; any other bytes, a spoilt
// answer or stray bytes, show the meter or the line at work and renew the wait, but never end
// it. No answer is awaited past the time the last could come, were each as late as that
// allows, counted from the end of the exchange: a few seconds at most, whatever the meter or
// the line does.
//
// Times are milliseconds on the monotonic clock (clockMs).
class OwedAnswers
{
public:
    static constexpr int MostWaitFactor = 2;

    explicit OwedAnswers(int waitMs = 0) : waitMs(waitMs) {}

    static qint64 clockMs();

    void wrote(qint64 atMs);
    // Counts the sound answers completed by `bytes` (AnswerCounter). A `timed` read tells when
    // they came; bytes that waited unread (a backlog) renew the wait from `atMs` but say nothing
    // of the meter's speed.
    void add(const QByteArray &bytes, qint64 atMs, bool timed = true);
    // The exchange is over: from now on the answers still owed are awaited, none past the last
    // one's latest time.
    void ended(qint64 atMs);

    // The answers still owed.
    int outstanding() const;
    // The next answer is still awaited at `nowMs`.
    bool awaited(qint64 nowMs) const { return mayStillCome(nowMs) && nowMs < dueMs(); }
    // Some answer could still come at `nowMs`, were the wait renewed by the ones before it.
    bool mayStillCome(qint64 nowMs) const { return lastMs && nowMs < *lastMs && outstanding() > 0; }
    // When the next answer is due at the latest; only after ended(), while answers are owed.
    qint64 dueMs() const;

    // Only after wrote().
    qint64 firstWriteMs() const { return writes.first(); }
    qint64 lastWriteMs() const { return writes.last(); }

private:
    // How long one answer is awaited after the one before it.
    qint64 answerWaitMs() const;

    int waitMs;
    QVector<qint64> writes;
    AnswerCounter answers;
    std::optional<qint64> lastAnswerMs; // when the last answer was counted
    bool lastAnswerUnread = false;      // it was found waiting unread
    std::optional<qint64> lastBytesMs;  // when the meter last sent anything
    std::optional<qint64> passedOverMs; // when bytes last came that were no sound answer
    qint64 slowestMs = 0;               // the longest an answer took from its request or the one before
    std::optional<qint64> lastMs;       // set when the exchange ends: no answer is awaited past it
};
