#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Sequential big-endian reader over an untrusted payload. Bytes past the end read as zero,
// so a short answer yields zero values instead of an out-of-bounds read.
class PayloadReader
{
public:
    explicit PayloadReader(const QByteArray &payload) : data(payload) {}

    uint8_t u8() { return byteAt(pos++); }
    int8_t s8() { return static_cast<int8_t>(u8()); }
    uint16_t u16()
    {
        const uint16_t hi = u8();
        return static_cast<uint16_t>((hi << 8) | u8());
    }
    float f32();
    // n bytes as UTF-8 text up to the first zero byte; consumes n bytes.
    QString text(int n);
    void skip(int n) { pos += n; }
    int offset() const { return pos; }
    int remaining() const { return pos < data.size() ? data.size() - pos : 0; }

private:
    uint8_t byteAt(int i) const { return i >= 0 && i < data.size() ? static_cast<uint8_t>(data.at(i)) : 0; }

    const QByteArray &data;
    int pos = 0;
};
