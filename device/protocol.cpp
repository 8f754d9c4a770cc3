/*
 * Builds the byte sequences sent to the meter and holds the byte helpers shared with the answer
 * side. Fixed requests are written out with their sum already in place, while record and clock
 * requests compute it after their values are filled in. Frame checks answers with the same
 * byteSum().
 */
#include "protocol.h"

namespace {

QByteArray bytes(std::initializer_list<uint8_t> list)
{
    QByteArray out;
    out.reserve(static_cast<int>(list.size()));
    for (uint8_t b : list)
        out.append(static_cast<char>(b));
    return out;
}

// The index goes out as 16 bits, high byte first, so 65536 would wrap to 0. Command 0x06 with
// index 258 gives 01 02 06 00 01 02 0C.
QByteArray recordRequest(uint8_t command, int index)
{
    return appendWordAndSum(static_cast<uint16_t>(index & 0xFFFF), bytes({0x01, 0x02, command, 0x00}));
}

} // namespace

// The last byte is the sum of the four before it and must change with them.
QByteArray devTypeRequest() { return bytes({0x01, 0x00, 0x01, 0x00, 0x02}); }
QByteArray devModelRequest() { return bytes({0x01, 0x00, 0x03, 0x00, 0x04}); }
QByteArray devVersionRequest() { return bytes({0x01, 0x00, 0x04, 0x00, 0x05}); }
QByteArray opmRecordCountRequest() { return bytes({0x01, 0x00, 0x0E, 0x00, 0x0F}); }
QByteArray ponRecordCountRequest() { return bytes({0x01, 0x00, 0x0D, 0x00, 0x0E}); }
QByteArray realTimeValueRequest() { return bytes({0x01, 0x00, 0x08, 0x00, 0x09}); }

QByteArray opmRecordRequest(int index) { return recordRequest(0x06, index); }
QByteArray waveRecordRequest(int index) { return recordRequest(0x07, index); }
QByteArray ponRecordRequest(int index) { return recordRequest(0x09, index); }
QByteArray xgPonRecordRequest(int index) { return recordRequest(0x0A, index); }

QByteArray setDateTimeRequest(int year, int month, int day, int hour, int minute, int second)
{
    // The length byte 7 counts two year bytes and five single ones; the year 2024 goes out as 07
    // E8.
    QByteArray out = bytes({0x02, 0x07, 0x02, 0x00});
    out.append(static_cast<char>((year >> 8) & 0xFF));
    out.append(static_cast<char>(year & 0xFF));
    for (int v : {month, day, hour, minute, second})
        out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(byteSum(out)));
    return out;
}

QByteArray setDateTimeRequest(const QDateTime &at)
{
    return setDateTimeRequest(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                              at.time().minute(), at.time().second());
}

uint8_t byteSum(const QByteArray &data)
{
    // The sum wraps at 256: FF and 02 give 01.
    uint8_t sum = 0;
    for (char c : data)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    return sum;
}

QByteArray appendWordAndSum(uint16_t value, const QByteArray &prefix)
{
    QByteArray out = prefix;
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(byteSum(out)));
    return out;
}

// The two areas must not overlap, or bytes would be overwritten before they are read.
int reverseBytes(void *dest, const void *src, int n)
{
    auto *d = static_cast<unsigned char *>(dest);
    const auto *s = static_cast<const unsigned char *>(src);
    for (int i = 0; i < n; ++i)
        d[i] = s[n - 1 - i];
    return n;
}
