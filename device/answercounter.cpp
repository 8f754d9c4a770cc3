/*
 * Gathers bytes across reads, counts the answers with a right sum from the front, and keeps only
 * an unfinished rest for the next call.
 */
#include "answercounter.h"

#include "protocol.h"

namespace {

uint8_t at(const QByteArray &bytes, int i)
{
    return static_cast<uint8_t>(bytes.at(i));
}

// The last byte must equal the sum of the others modulo 256: 0xF0 and 0x20 need 0x10.
bool sumRight(const QByteArray &bytes, int from, int size)
{
    uint8_t sum = 0;
    for (int i = from; i < from + size - 1; ++i)
        sum = static_cast<uint8_t>(sum + at(bytes, i));
    return sum == at(bytes, from + size - 1);
}

} // namespace

void AnswerCounter::add(const QByteArray &bytes)
{
    pending.append(bytes);
    int front = 0;
    while (front < pending.size()) {
        if (at(pending, front) != Answer::StartByte) {
            ++front;
            ++passed;
            continue;
        }
        if (pending.size() - front < 2)
            break;
        const int size = Answer::size(at(pending, front + 1));
        if (pending.size() - front < size)
            break;
        if (sumRight(pending, front, size)) {
            ++answers;
            front += size;
        } else {
            // Drops one byte, not size: a sound answer may start inside the claimed length.
            ++front;
            ++passed;
        }
    }
    pending.remove(0, front);
}
