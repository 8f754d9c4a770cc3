#pragma once

#include "parseresult.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <cstdint>

// One answer of the meter: collects the bytes of an exchange, checks start byte, length and
// sum, classifies the answer and lets a subclass parse a data answer (parseData).
//
// Ownership across threads: a frame handed to a request belongs to the worker until the
// exchange is over. The sender marks it with markSent() before the request is queued; the
// worker calls Frame::exchangeDone() when it has finished with it. An owner that wants to get
// rid of a frame calls Frame::dispose(): the frame is deleted at once when no request holds it,
// otherwise by the worker as soon as its exchange ends. That makes a stop, a reset or a
// window close with a request outstanding safe by construction.
class Frame : public QObject
{
public:
    Frame();
    ~Frame() override;

    ParseResult receive(const QByteArray &bytes);
    void reset();
    virtual void parseData();

    // Cross-thread handover (see above).
    void markSent();
    bool isSent() const;
    static void dispose(Frame *frame);
    static void exchangeDone(Frame *frame);

    QByteArray buffer;
    QByteArray frameBytes;
    uint8_t header[4] = {0, 0, 0, 0};
    QByteArray payload;
    uint8_t checksum = 0;

protected:
    ParseResult checkFrame();

private:
    enum : int { Sent = 1, Disposed = 2 };
    std::atomic<int> handover{0};
};
