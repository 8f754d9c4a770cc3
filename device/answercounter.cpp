#include "answercounter.h"

namespace {
constexpr char StartByte = 0x3F;
constexpr int FrameOverhead = 5; // start, length, status, flags, sum
} // namespace

void AnswerCounter::add(const QByteArray &bytes)
{
    pending.append(bytes);
    int at = 0;
    for (;;) {
        while (at < pending.size() && pending.at(at) != StartByte)
            ++at;
        if (pending.size() - at < 2)
            break;
        const int size = static_cast<quint8>(pending.at(at + 1)) + FrameOverhead;
        if (pending.size() - at < size)
            break;
        ++answers;
        at += size;
    }
    pending.remove(0, at);
}
