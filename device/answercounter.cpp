#include "answercounter.h"

#include "protocol.h"

void AnswerCounter::add(const QByteArray &bytes)
{
    pending.append(bytes);
    int at = 0;
    for (;;) {
        while (at < pending.size() && static_cast<uint8_t>(pending.at(at)) != Answer::StartByte)
            ++at;
        if (pending.size() - at < 2)
            break;
        const int size = Answer::size(static_cast<uint8_t>(pending.at(at + 1)));
        if (pending.size() - at < size)
            break;
        ++answers;
        at += size;
    }
    pending.remove(0, at);
}
