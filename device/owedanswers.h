#pragma once

#include "answercounter.h"

#include <QByteArray>
#include <QVector>

#include <limits>

// The requests written on a port and the answers that came for them: how many the meter still
// owes, and until when the next one is awaited before another request may go out.
//
// Answers carry nothing that tells which request they answer. The next one may answer the
// request written last, or come after the answer before it from a meter that answers in turn,
// so it is awaited `waitMs` (as long as an exchange accepts for an answer, and some slack)
// after the later of the two; longer when the meter has shown itself slower than that. No
// answer is awaited past the time the last could come, were each as late as `waitMs` allows,
// counted from the end of the exchange: a few seconds at most, whatever the meter does.
//
// Times are milliseconds on the monotonic clock (clockMs).
class OwedAnswers
{
public:
    explicit OwedAnswers(int waitMs = 0) : waitMs(waitMs) {}

    static qint64 clockMs();

    void wrote(qint64 atMs);
    // Counts the answers completed by `bytes`. A `timed` read tells when they came; bytes that
    // waited unread (a backlog) renew the wait from `atMs` but say nothing of the meter's speed.
    void add(const QByteArray &bytes, qint64 atMs, bool timed = true);
    // The exchange is over: from now on no answer is awaited past the last one's latest time.
    void ended(qint64 atMs);

    int outstanding() const { return writes.size() - answers.complete(); }
    // The next answer is still awaited at `nowMs`.
    bool awaited(qint64 nowMs) const { return outstanding() > 0 && nowMs < dueMs(); }
    // Some answer could still come at `nowMs`, were the wait renewed by the ones before it.
    bool mayStillCome(qint64 nowMs) const { return outstanding() > 0 && nowMs < lastMs; }
    // When the next answer is due at the latest.
    qint64 dueMs() const;

    qint64 firstWriteMs() const { return writes.isEmpty() ? 0 : writes.first(); }
    qint64 lastWriteMs() const { return writes.isEmpty() ? 0 : writes.last(); }

private:
    static constexpr qint64 Never = std::numeric_limits<qint64>::min() / 2;

    int waitMs;
    QVector<qint64> writes;
    AnswerCounter answers;
    qint64 renewedMs = Never;  // the last answer counted
    bool backlog = false;      // it was found waiting unread
    qint64 slowestMs = 0;      // the longest an answer took from its request or the one before
    qint64 lastMs = std::numeric_limits<qint64>::max(); // set when the exchange ends
};
