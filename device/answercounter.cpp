#include "answercounter.h"

#include "protocol.h"

#include <algorithm>

int AnswerCounter::wholeAt(int at) const
{
    if (pending.size() - at < 2)
        return 0;
    const int size = Answer::size(static_cast<uint8_t>(pending.at(at + 1)));
    return pending.size() - at >= size ? size : 0;
}

bool AnswerCounter::sumRightAt(int at, int size) const
{
    uint8_t sum = Answer::StartByte;
    for (int i = at + 1; i < at + size - 1; ++i)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(pending.at(i)));
    return sum == static_cast<uint8_t>(pending.at(at + size - 1));
}

int AnswerCounter::soundAnswerWithin(int before) const
{
    for (int at = 1; at < before; ++at) {
        if (static_cast<uint8_t>(pending.at(at)) != Answer::StartByte)
            continue;
        const int size = wholeAt(at);
        if (size > 0 && sumRightAt(at, size))
            return at;
    }
    return -1;
}

bool AnswerCounter::answerMayBeginWithin(int before) const
{
    for (int at = 1; at < before; ++at) {
        if (static_cast<uint8_t>(pending.at(at)) == Answer::StartByte && wholeAt(at) == 0)
            return true;
    }
    return false;
}

void AnswerCounter::add(const QByteArray &bytes, qint64 atMs)
{
    if (bytes.isEmpty())
        return;
    settle(atMs); // what comes after a quiet line is another answer's
    spoiltFront = 0;
    lastMs = atMs;
    pending.append(bytes);
    count();
}

void AnswerCounter::settle(qint64 nowMs)
{
    while (spoiltFront > 0 && quietSince(nowMs)) {
        ++answers;
        pending.remove(0, spoiltFront);
        spoiltFront = 0;
        count();
    }
}

void AnswerCounter::count()
{
    while (pending.size() >= 2) {
        const int span = Answer::size(static_cast<uint8_t>(pending.at(1)));
        const int size = wholeAt(0);
        if (size > 0 && sumRightAt(0, size)) {
            ++answers;
            pending.remove(0, size);
            continue;
        }
        const int within = std::min<int>(span, pending.size());
        const int sound = soundAnswerWithin(within);
        if (sound > 0) {
            pending.remove(0, sound);
            continue;
        }
        if (size == 0)
            return; // the rest of the front answer is still to come
        if (answerMayBeginWithin(within)) {
            spoiltFront = size;
            return;
        }
        ++answers;
        pending.remove(0, size);
    }
}

int AnswerCounter::complete(qint64 nowMs) const
{
    if (spoiltFront == 0 || !quietSince(nowMs))
        return answers;
    AnswerCounter settled = *this;
    settled.settle(nowMs);
    return settled.answers;
}
