/*
 * Splits the incoming byte stream into requests and works out what goes back for each one.
 * takeRequest cuts a request off the buffer; reply then checks its sum, has answer build a correct
 * frame, and lets applyFaults damage, replace, delay or silence that frame. The faultless frame is
 * therefore complete, sum included, before any fault touches it. Request numbers, the real-time
 * sample and the per-fault counters carry over from one reply to the next, so requests must be
 * passed in the order they arrived, once each.
 */
#include "meterresponder.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace {

constexpr int StartByte = 0x3F;
constexpr int DataStatus = 0x01;
constexpr int MaxPayload = 255;
// Both layouts come to this size around the 14 bytes of putReading: OPM is 2 + 14 + 2, PON is 1 +
// 2 + 14 + 1. recordPayload relies on it to know whether another entry fits.
constexpr int EntrySize = 18;
constexpr int MaxRequestPayload = 16;

enum Command {
    DevType = 0x01,
    SetClock = 0x02,
    DevModel = 0x03,
    DevVersion = 0x04,
    RealTime = 0x08,
    PonCount = 0x0D,
    OpmCount = 0x0E,
};

enum StatusCode { Ack = 1, NoMoreRecords = 5, NoRtc = 6 };

void putU8(QByteArray &out, int v) { out.append(static_cast<char>(v & 0xFF)); }

void putU16(QByteArray &out, int v)
{
    // High byte first: 1310 is 0x051E and goes out as 05 1E. Higher bits are cut off by the mask
    // in putU8.
    putU8(out, v >> 8);
    putU8(out, v);
}

void putF32(QByteArray &out, float v)
{
    // Copying the bits keeps the float's exact encoding, where a cast would convert the value:
    // -5.0 becomes C0 A0 00 00.
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        putU8(out, static_cast<int>(bits >> shift));
}

quint8 sumOf(const QByteArray &bytes)
{
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<quint8>(c);
    return static_cast<quint8>(sum);
}

void putTime(QByteArray &out, const MeterTime &t)
{
    putU16(out, t.year);
    for (int v : {t.month, t.day, t.hour, t.minute, t.second})
        putU8(out, v);
}

// Power, unit, linear power, unit, REF: the middle of both entry layouts.
void putReading(QByteArray &out, const MeterWave &w)
{
    putF32(out, w.power);
    putU8(out, w.unit);
    putF32(out, w.linear);
    putU8(out, w.linearUnit);
    putF32(out, w.ref);
}

QByteArray opmEntry(const MeterWave &w)
{
    QByteArray out;
    putU16(out, w.wavelength);
    putReading(out, w);
    putU16(out, w.frequency);
    return out;
}

QByteArray ponEntry(const MeterWave &w)
{
    QByteArray out;
    putU8(out, w.kind);
    putU16(out, w.wavelength);
    putReading(out, w);
    putU8(out, w.state);
    return out;
}

// Shifts the states 0, 1, 2 to 1, 2, 3, so that a nibble of 0 is left for a wave without a pass
// state.
int passNibble(int state) { return state >= 0 && state <= 2 ? state + 1 : 0; }

// Linear power in microwatts for a power in dBm.
float microwatts(float dbm) { return 1000.0f * std::pow(10.0f, dbm / 10.0f); }

} // namespace

MeterResponder::MeterResponder(const MeterScenario &scenario) : scenario(scenario) {}

// A request is direction, payload length n, command, one more byte, n payload bytes and the sum,
// hence n + 5 bytes: with n = 2 the payload is at offsets 4 and 5 and the sum at 6. False means
// that more bytes are needed; what has come of an unfinished request stays in `buffer` for the
// next call.
bool MeterResponder::takeRequest(QByteArray &buffer, QByteArray *request)
{
    while (!buffer.isEmpty()) {
        const int direction = static_cast<quint8>(buffer.at(0));
        if (direction != 0x01 && direction != 0x02) {
            buffer.remove(0, 1);
            continue;
        }
        if (buffer.size() < 2)
            return false;
        const int n = static_cast<quint8>(buffer.at(1));
        // Only the first byte goes, not the supposed header: the byte read as a length may itself
        // be the start of the real request.
        if (n > MaxRequestPayload) {
            buffer.remove(0, 1);
            continue;
        }
        if (buffer.size() < n + 5)
            return false;
        *request = buffer.left(n + 5);
        buffer.remove(0, n + 5);
        return true;
    }
    return false;
}

bool MeterResponder::requestSumOk(const QByteArray &request)
{
    // The size test comes first because back() must not be called on an empty array. It also
    // guarantees the command byte that reply reads after this check.
    return request.size() >= 5 && sumOf(request.left(request.size() - 1)) == static_cast<quint8>(request.back());
}

bool MeterResponder::sameRequest(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return true;
    auto setClock = [](const QByteArray &r) { return r.size() > 2 && static_cast<quint8>(r.at(2)) == SetClock; };
    return setClock(a) && setClock(b);
}

// The sum goes on last and covers all bytes before it, start byte included. The payload must not
// exceed MaxPayload, or the length byte would wrap.
QByteArray MeterResponder::dataAnswer(const QByteArray &payload, int flags)
{
    QByteArray out;
    putU8(out, StartByte);
    putU8(out, payload.size());
    putU8(out, DataStatus);
    putU8(out, flags);
    out.append(payload);
    putU8(out, sumOf(out));
    return out;
}

// The code travels as a one-byte payload, and the status byte is 0 where a data answer has
// DataStatus. Ack gives 3F 01 00 00 01 and the sum 41.
QByteArray MeterResponder::statusAnswer(int code)
{
    QByteArray out;
    for (int b : {StartByte, 1, 0, 0, code})
        putU8(out, b);
    putU8(out, sumOf(out));
    return out;
}

QByteArray MeterResponder::recordPayload(RecordKind kind, const MeterRecord &record)
{
    QByteArray out;
    QByteArray name = record.name.toUtf8();
    const int lengthByte = record.nameLength >= 0 ? record.nameLength : std::min<int>(name.size(), 100);
    putU8(out, lengthByte);
    // The length byte is read as signed: 0x80 is -128, so no name bytes follow it and the time
    // comes next.
    const int nameBytes = static_cast<qint8>(lengthByte);
    if (nameBytes >= 1) {
        name.resize(nameBytes); // pads with zero bytes when the raw length is longer
        out.append(name);
    }
    putTime(out, record.time);
    putU16(out, record.number);
    const bool pon = kind == RecordKind::Pon || kind == RecordKind::XgPon;
    for (const MeterWave &wave : record.waves) {
        // Entries that do not fit are left out whole. A 5-byte name makes 1 + 5 + 7 + 2 = 15 bytes
        // before the waves, so 13 entries fit (249 bytes) and a 14th would need 267.
        if (out.size() + EntrySize > MaxPayload)
            break; // the answer's length is one byte
        out.append(pon ? ponEntry(wave) : opmEntry(wave));
    }
    return out;
}

int MeterResponder::recordFlags(RecordKind kind, const MeterRecord &record)
{
    if (record.flags >= 0)
        return record.flags;
    if (kind != RecordKind::Wave || record.waves.isEmpty())
        return 0;
    // First wave in the low nibble, second in the high one: states 0 and 2 give 1 | 3 << 4 = 0x31.
    // Further waves have no place in the byte.
    int flags = passNibble(record.waves.at(0).state);
    if (record.waves.size() > 1)
        flags |= passNibble(record.waves.at(1).state) << 4;
    return flags;
}

// Depends on its arguments alone, so asking for a record again gives the same one. `position`
// drives the time and the values, `index` the name and number; records are a minute apart, so
// position 90 is stamped 09:30.
MeterRecord MeterResponder::generatedRecord(RecordKind kind, int position, int index)
{
    MeterRecord record;
    record.name = QStringLiteral("REC-%1").arg(index);
    const QDateTime at = QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(60LL * position);
    record.time = {at.date().year(), at.date().month(), at.date().day(),
                   at.time().hour(), at.time().minute(), 0};
    record.number = index;
    // The lambda's own `kind` hides the outer one: here it is the number stored in the entry, not
    // the RecordKind.
    const auto wave = [position](int wavelength, int step, int kind) {
        MeterWave w;
        w.kind = kind;
        w.wavelength = wavelength;
        // Stays between -5.0 and -44.9 dBm. Position 1, step 1 gives (7 + 13) % 400 = 20, so -7.0
        // dBm.
        w.power = -5.0f - static_cast<float>((position * 7 + step * 13) % 400) / 10.0f;
        w.linear = microwatts(w.power);
        w.frequency = (position % 3) * 1000;
        w.state = (position + step) % 3;
        return w;
    };
    switch (kind) {
    case RecordKind::Opm:
        record.waves = {wave(position % 2 ? 1550 : 1310, 0, 0)};
        break;
    case RecordKind::Wave:
        record.waves = {wave(1310, 0, 0), wave(1550, 1, 0)};
        break;
    case RecordKind::Pon:
        record.waves = {wave(1310, 0, 0), wave(1490, 1, 1), wave(1550, 2, 2)};
        break;
    case RecordKind::XgPon:
        record.waves = {wave(1270, 0, 0), wave(1577, 1, 1)};
        break;
    }
    return record;
}

QByteArray MeterResponder::realTimePayload(int sample) const
{
    const MeterRealTime &rt = scenario.realTime;
    QByteArray out;
    // The time is made up from the sample number, one second per sample, so runs are repeatable
    // and a set-clock request does not change it.
    const QDateTime at = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(sample);
    putTime(out, {at.date().year(), at.date().month(), at.date().day(),
                  at.time().hour(), at.time().minute(), at.time().second()});
    MeterWave w;
    w.wavelength = rt.wavelength;
    // With period 40, base -10 and amplitude 2, sample 10 is a quarter turn and reads -8 dBm. The
    // max keeps a period of 0 from dividing by zero.
    const double phase = 2.0 * M_PI * sample / std::max(1, rt.period);
    w.power = rt.base + rt.amplitude * static_cast<float>(std::sin(phase));
    w.unit = rt.unit;
    w.linear = microwatts(w.power);
    w.linearUnit = rt.linearUnit;
    w.ref = rt.ref;
    w.frequency = rt.frequency;
    out.append(opmEntry(w));
    return out;
}

int MeterResponder::countOf(RecordKind a, RecordKind b, int overrideCount) const
{
    // A count given in the scenario wins even when it disagrees with the stored records, so a
    // meter that misreports its count can be played.
    if (overrideCount >= 0)
        return overrideCount;
    const auto size = [this](RecordKind k) {
        const MeterRecordSet &set = scenario.recordSet(k);
        return set.items.size() + set.generated;
    };
    return std::max(size(a), size(b));
}

QByteArray MeterResponder::recordAnswer(RecordKind kind, int index)
{
    const MeterRecordSet &set = scenario.recordSet(kind);
    // With firstIndex 1 and two items, index 2 is the last item and index 3 becomes position 0 of
    // the generated part. Anything before or after the set gets NoMoreRecords.
    const int position = index - set.firstIndex;
    if (position < 0 || position >= set.items.size() + set.generated)
        return statusAnswer(NoMoreRecords);
    const MeterRecord record = position < set.items.size()
                                   ? set.items.at(position)
                                   : generatedRecord(kind, position - set.items.size(), index);
    return dataAnswer(recordPayload(kind, record), recordFlags(kind, record));
}

QByteArray MeterResponder::answer(int command, const QByteArray &payload, int *recordIndex)
{
    const MeterIdentity &id = scenario.identity;
    RecordKind kind;
    // Only record commands write *recordIndex; for others the caller's -1 stays, which no
    // record-keyed fault matches. A payload under two bytes counts as index 0.
    if (recordKindOfCommand(command, &kind)) {
        *recordIndex = payload.size() >= 2
                           ? (static_cast<quint8>(payload.at(0)) << 8) | static_cast<quint8>(payload.at(1))
                           : 0;
        return recordAnswer(kind, *recordIndex);
    }
    switch (command) {
    case DevType: {
        QByteArray out;
        for (int b : {id.typeCode, id.mode, id.flag, id.records ? 0x01 : 0xFF})
            putU8(out, b);
        return dataAnswer(out);
    }
    case DevModel:
        return dataAnswer(id.model.toUtf8().left(MaxPayload));
    case DevVersion:
        return dataAnswer(id.version.toUtf8().left(MaxPayload));
    case OpmCount:
    case PonCount: {
        QByteArray out;
        putU16(out, command == OpmCount ? countOf(RecordKind::Opm, RecordKind::Wave, scenario.opmCount)
                                        : countOf(RecordKind::Pon, RecordKind::XgPon, scenario.ponCount));
        return dataAnswer(out);
    }
    case RealTime:
        // The sample advances with every real-time request, even when a fault then hides the
        // answer.
        return dataAnswer(realTimePayload(realTimeSamples++));
    case SetClock:
        return statusAnswer(id.rtc ? Ack : NoRtc);
    default:
        return statusAnswer(0);
    }
}

// One byte flipped, one lost, bytes inserted: in that order, each at its offset into the
// answer as built (an insertion after a lost byte lands one byte later than it would have).
void MeterResponder::spoilBytes(const MeterFault &fault, QByteArray *bytes)
{
    if (fault.flipAt >= 0 && fault.flipAt < bytes->size())
        (*bytes)[fault.flipAt] = static_cast<char>(bytes->at(fault.flipAt) ^ fault.flipMask);
    if (fault.dropAt >= 0 && fault.dropAt < bytes->size())
        bytes->remove(fault.dropAt, 1);
    if (fault.insertAt >= 0 && fault.insertAt <= bytes->size() && !bytes->isEmpty())
        bytes->insert(fault.insertAt, fault.insert);
}

// Faults apply in scenario order, each to what the earlier ones left: a later `status` discards
// earlier damage to the bytes. The longest pause and delay win, as do the last non-empty chunks.
void MeterResponder::applyFaults(int requestNumber, int command, int recordIndex, MeterReply *reply)
{
    bool silent = false;
    for (int i = 0; i < scenario.faults.size(); ++i) {
        const MeterFault &f = scenario.faults.at(i);
        const bool byRequest = f.request > 0 && (f.request == requestNumber || (f.repeats && f.request == repeatOf));
        const bool byRecord = f.record >= 0 && f.record == recordIndex;
        // Tested before the counters, so requests of other commands do not use up `skip` or
        // `times`.
        if (f.command >= 0 && f.command != command)
            continue;
        if (!f.always && !(byRequest || byRecord))
            continue;
        // With skip 2 and times 1 the first two matching answers go out untouched, the third is
        // hit and the fourth is left alone. `skip` holds for `always` faults too.
        if (faultsPassed.value(i) < f.skip) {
            ++faultsPassed[i];
            continue;
        }
        if (!f.always && faultsFired.value(i) >= f.times)
            continue;
        // Counted for `always` faults as well, since it also picks the entry of delaysMs.
        const int fired = ++faultsFired[i];
        if (f.status >= 0)
            reply->bytes = statusAnswer(f.status);
        if (f.badStart && !reply->bytes.isEmpty())
            reply->bytes[0] = 0x00;
        if (f.badSum && !reply->bytes.isEmpty())
            reply->bytes.back() = static_cast<char>(reply->bytes.back() + 1);
        // Done before `before` is prepended, so this fault's own prefix does not shift its
        // offsets.
        spoilBytes(f, &reply->bytes);
        reply->bytes.prepend(f.before);
        reply->bytes.append(f.garbage);
        if (!f.chunks.isEmpty())
            reply->chunks = f.chunks;
        reply->pauseMs = std::max(reply->pauseMs, f.pauseMs);
        // For delays 100 and 300 the first firing takes 100, the second and all later ones 300.
        const int delayMs = f.delaysMs.isEmpty() ? f.delayMs : f.delaysMs.at(std::min(fired, int(f.delaysMs.size())) - 1);
        reply->delayMs = std::max(reply->delayMs, delayMs);
        reply->vanish = reply->vanish || f.vanish;
        silent = silent || f.silent;
    }
    // Cleared after the loop, so nothing a later fault adds gets sent; delay and vanish stay in
    // the reply.
    if (silent)
        reply->bytes.clear();
}

MeterReply MeterResponder::reply(const QByteArray &request, bool resend)
{
    // Counted before the sum check, so garbled requests use up a number too and fault numbers
    // match the order of arrival.
    const int number = ++requestCount;
    // Must run before lastRequest is overwritten. If 4 and 5 both re-send request 3, repeatOf
    // stays 3 throughout, so a repeating fault on 3 hits all of them.
    repeatOf = resend && sameRequest(request, lastRequest) ? repeatOf : number;
    lastRequest = request;
    MeterReply reply;
    if (!requestSumOk(request))
        return reply; // a garbled request gets no answer
    const int command = static_cast<quint8>(request.at(2));
    int recordIndex = -1;
    reply.bytes = answer(command, request.mid(4, request.size() - 5), &recordIndex);
    applyFaults(number, command, recordIndex, &reply);
    return reply;
}
