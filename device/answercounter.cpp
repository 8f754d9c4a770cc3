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

void AnswerCounter::add(const QByteArray &bytes)
{
    pending.append(bytes);
    while (pending.size() >= 2) {
        const int span = Answer::size(static_cast<uint8_t>(pending.at(1)));
        const int size = wholeAt(0);
        if (size > 0 && sumRightAt(0, size)) {
            ++answers;
            pending.remove(0, size);
            continue;
        }
        const int sound = soundAnswerWithin(std::min<int>(span, pending.size()));
        if (sound > 0) {
            pending.remove(0, sound);
            continue;
        }
        if (size == 0)
            break; // the rest of the front answer is still to come
        ++answers;
        pending.remove(0, size);
    }
}
