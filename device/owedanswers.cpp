#include "owedanswers.h"

#include <QDeadlineTimer>

#include <algorithm>

qint64 OwedAnswers::clockMs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

void OwedAnswers::wrote(qint64 atMs)
{
    writes.append(atMs);
}

void OwedAnswers::add(const QByteArray &bytes, qint64 atMs, bool timed)
{
    if (bytes.isEmpty())
        return;
    lastBytesMs = atMs;
    const int before = answers.count();
    const int passedBefore = answers.passedOver();
    answers.add(bytes);
    const int after = answers.count();
    // Bytes that were no sound answer may have been a spoilt one, which then answered the k-th
    // request: the sound answers are known only to come after them.
    if (answers.passedOver() > passedBefore)
        passedOverMs = atMs;
    for (int k = before; k < after; ++k) {
        // A meter that answers in turn answers the k-th request it got k-th, and no sooner than
        // the answer before it. When that one waited unread, it may have come long before it
        // was counted: only the request's own time is known to be earlier.
        if (timed && k < writes.size()) {
            qint64 since = writes.at(k);
            if (lastAnswerMs && !lastAnswerUnread)
                since = std::max(since, *lastAnswerMs);
            if (passedOverMs)
                since = std::max(since, *passedOverMs);
            slowestMs = std::max(slowestMs, atMs - since);
        }
        lastAnswerMs = atMs;
        lastAnswerUnread = !timed;
    }
}

void OwedAnswers::ended(qint64 atMs)
{
    lastMs = atMs + qint64(outstanding()) * answerWaitMs();
}

qint64 OwedAnswers::answerWaitMs() const
{
    // A quarter more than the slowest answer seen.
    return std::clamp<qint64>(slowestMs + slowestMs / 4, waitMs, qint64(MostWaitFactor) * waitMs);
}

int OwedAnswers::outstanding() const
{
    return std::max(0, writes.size() - answers.count());
}

qint64 OwedAnswers::dueMs() const
{
    Q_ASSERT(!writes.isEmpty() && lastMs);
    const qint64 from = lastBytesMs ? std::max(writes.last(), *lastBytesMs) : writes.last();
    return std::min(*lastMs, from + answerWaitMs());
}
