#pragma once

#include "meterscenario.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// How one answer goes out on the line.
struct MeterReply
{
    QByteArray bytes;   // empty: nothing is sent
    QList<int> chunks;  // sizes of the leading pieces; the rest follows in one piece
    int pauseMs = 0;    // pause after each piece but the last
    int delayMs = 0;    // before the first piece
    bool vanish = false;
};

// The meter's side of the protocol, without any I/O: turns one request into its reply,
// encoding the scenario's plain values itself (big-endian numbers, IEEE 754 single floats).
// Not thread-safe; one thread drives it.
class MeterResponder
{
public:
    explicit MeterResponder(const MeterScenario &scenario);

    // One complete request (as split off by takeRequest); counts it. `resend`: the caller
    // took it for the request answered before it sent again, so faults with `repeats` follow
    // it when it has that request's bytes. Only the caller can tell by when it came: the next
    // request of a sampling run has the same bytes too.
    MeterReply reply(const QByteArray &request, bool resend = false);
    int requestsAnswered() const { return requestCount; }

    // Splits the first complete request off the front of `buffer`. Bytes that cannot start a
    // request (direction not 1 or 2, or an implausible length) are dropped one at a time.
    static bool takeRequest(QByteArray &buffer, QByteArray *request);
    static bool requestSumOk(const QByteArray &request);
    // The same request again: the same bytes, or two set-clock requests, each of which
    // carries the PC's time of the moment it was written.
    static bool sameRequest(const QByteArray &a, const QByteArray &b);

    // Answer frames: start byte, length, status, flags, payload, sum.
    static QByteArray dataAnswer(const QByteArray &payload, int flags = 0);
    static QByteArray statusAnswer(int code);

    // Payload encoders, public so that tests can look at single answers.
    static QByteArray recordPayload(RecordKind kind, const MeterRecord &record);
    static int recordFlags(RecordKind kind, const MeterRecord &record);
    // The record at position `position` (0-based) of the synthetic part of a record set.
    static MeterRecord generatedRecord(RecordKind kind, int position, int index);
    QByteArray realTimePayload(int sample) const;

private:
    QByteArray answer(int command, const QByteArray &payload, int *recordIndex);
    QByteArray recordAnswer(RecordKind kind, int index);
    int countOf(RecordKind a, RecordKind b, int overrideCount) const;
    void applyFaults(int requestNumber, int command, int recordIndex, MeterReply *reply);
    static void spoilBytes(const MeterFault &fault, QByteArray *bytes);

    MeterScenario scenario;
    int requestCount = 0;
    int realTimeSamples = 0;
    QHash<int, int> faultsFired; // fault position -> times applied
    QHash<int, int> faultsPassed; // fault position -> times skipped
    QByteArray lastRequest;      // the request answered before this one
    int repeatOf = 0;            // the number of the request that the last one re-sends (or is)
};
