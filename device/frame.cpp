/*
 * Gathers the bytes of one answer over several reads, checks and classifies them, and hands a data
 * answer to the subclass. receive() appends to buffer and checkFrame() judges the whole of it
 * again, so a short read just waits for more. A data or acknowledging answer stays in buffer, so
 * reset() must run before the frame collects another.
 */
#include "frame.h"
#include "protocol.h"

#include <QDebug>

Frame::Frame() : QObject(nullptr) {}

Frame::~Frame() = default;

ParseResult Frame::receive(const QByteArray &bytes)
{
    buffer.append(bytes);
    const ParseResult r = checkFrame();
    switch (r) {
    case DataFrame:
        parseData();
        break;
    case CheckFailed:
    case StatusRetry3:
    case StatusRetry4:
    case StatusReconnect:
        buffer.clear();
        break;
    default:
        break;
    }
    return r;
}

ParseResult Frame::checkFrame()
{
    const int size = buffer.size();
    if (size < Answer::size(0))
        return Incomplete;
    for (int i = 0; i < Answer::HeaderSize; ++i)
        header[i] = static_cast<uint8_t>(buffer.at(i));
    if (header[0] != Answer::StartByte) {
        qDebug() << "dssss  CheckFalse";
        return CheckFailed;
    }
    const int n = header[1];
    const int whole = Answer::size(n);
    if (size < whole)
        return Incomplete;
    payload = buffer.mid(Answer::HeaderSize, n);
    // Bytes after the first answer are dropped. The length byte counts the payload alone: 3F 01 00
    // 00 02 42 has n = 1, so whole is 6 and the sum 0x42 covers the five bytes before it.
    buffer.truncate(whole);
    frameBytes = buffer.left(whole - 1);
    checksum = static_cast<uint8_t>(buffer.at(whole - 1));
    if (byteSum(frameBytes) != checksum)
        return CheckFailed;
    if (header[2] != 0)
        return DataFrame;
    const int code = payload.isEmpty() ? 0 : static_cast<uint8_t>(payload.at(0));
    switch (code) {
    case 1: return StatusAck;
    case 2: return StatusReconnect;
    case 3: return StatusRetry3;
    case 4: return StatusRetry4;
    case 5: return StatusNoMoreRecords;
    case 6: return StatusNoRtc;
    default: return StatusOther;
    }
}

void Frame::reset()
{
    buffer.clear();
    frameBytes.clear();
    payload.clear();
    for (auto &b : header)
        b = 0;
    checksum = 0;
}

void Frame::parseData() {}

void Frame::markSent()
{
    const int before = handover.fetch_or(Sent, std::memory_order_acq_rel);
    Q_ASSERT(!(before & Sent)); // a frame goes with one request at a time
    Q_UNUSED(before);
}

bool Frame::isSent() const
{
    return handover.load(std::memory_order_acquire) & Sent;
}

void Frame::dispose(Frame *frame)
{
    if (!frame)
        return;
    // Setting the bit and reading the old value are one atomic step, so whichever of dispose() and
    // exchangeDone() comes second sees the other's mark and deletes the frame, once.
    const int before = frame->handover.fetch_or(Disposed, std::memory_order_acq_rel);
    if (!(before & Sent))
        delete frame;
    // Otherwise the worker deletes it in exchangeDone().
}

void Frame::exchangeDone(Frame *frame)
{
    if (!frame)
        return;
    const int before = frame->handover.fetch_and(~Sent, std::memory_order_acq_rel);
    if (before & Disposed)
        delete frame;
}
