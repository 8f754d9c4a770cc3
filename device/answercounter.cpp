#include "answercounter.h"

#include "protocol.h"

#include <algorithm>
#include <vector>

namespace {

// The bytes not yet counted, with running sums, so that the sum of any answer among them takes
// one step: a line of noise must not cost the count a cube of its length.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes) : bytes(bytes), sums(size_t(bytes.size()) + 1, 0)
    {
        for (int i = 0; i < bytes.size(); ++i)
            sums[size_t(i) + 1] = static_cast<uint8_t>(sums[size_t(i)] + byte(i));
    }

    int size() const { return bytes.size(); }
    uint8_t byte(int i) const { return static_cast<uint8_t>(bytes.at(i)); }

    // The size of the answer that spans `at` onwards were its first byte the start byte.
    int span(int at) const { return Answer::size(byte(at + 1)); }

    // The whole answer that begins at `at`, counting its first byte as the start byte; its
    // size, or 0 when its bytes have not all come.
    int wholeAt(int at) const
    {
        if (size() - at < 2)
            return 0;
        return size() - at >= span(at) ? span(at) : 0;
    }

    // Whether the whole answer of `answerSize` bytes at `at` has its sum right, its first byte
    // counted as the start byte.
    bool sumRightAt(int at, int answerSize) const
    {
        const int last = at + answerSize - 1;
        const auto sum = static_cast<uint8_t>(Answer::StartByte + sums[size_t(last)] - sums[size_t(at) + 1]);
        return sum == byte(last);
    }

    // Where a whole answer with its start byte and sum right begins within (from, before); -1
    // if nowhere.
    int soundAnswerWithin(int from, int before) const
    {
        for (int at = from + 1; at < before; ++at) {
            if (byte(at) != Answer::StartByte)
                continue;
            const int whole = wholeAt(at);
            if (whole > 0 && sumRightAt(at, whole))
                return at;
        }
        return -1;
    }

    // Whether a start byte within (from, before) may begin an answer whose bytes are still to
    // come.
    bool answerMayBeginWithin(int from, int before) const
    {
        for (int at = from + 1; at < before; ++at) {
            if (byte(at) == Answer::StartByte && wholeAt(at) == 0)
                return true;
        }
        return false;
    }

private:
    const QByteArray &bytes;
    std::vector<uint8_t> sums; // sums[i]: the low 8 bits of the sum of the first i bytes
};

} // namespace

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
    const Bytes in(pending);
    int front = 0;
    while (in.size() - front >= 2) {
        const int whole = in.wholeAt(front);
        if (whole > 0 && in.sumRightAt(front, whole)) {
            ++answers;
            front += whole;
            continue;
        }
        const int within = std::min(front + in.span(front), in.size());
        const int sound = in.soundAnswerWithin(front, within);
        if (sound > 0) {
            front = sound;
            continue;
        }
        if (whole == 0)
            break; // the rest of the front answer is still to come
        if (in.answerMayBeginWithin(front, within)) {
            spoiltFront = whole;
            break;
        }
        ++answers;
        front += whole;
    }
    pending.remove(0, front);
}

int AnswerCounter::complete(qint64 nowMs) const
{
    if (spoiltFront == 0 || !quietSince(nowMs))
        return answers;
    AnswerCounter settled = *this;
    settled.settle(nowMs);
    return settled.answers;
}
