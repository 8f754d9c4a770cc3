#pragma once

// Builders of meter answers and payload fields for the protocol tests. They are written
// independently of the library so that a fault in its builders cannot hide one in its parsers.

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace answers {

inline QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// start byte, length, status, flags, payload, low 8 bits of the sum of all those bytes
inline QByteArray answer(quint8 status, const QByteArray &payload, quint8 flags = 0)
{
    QByteArray out;
    out.append(char(0x3F)).append(char(payload.size())).append(char(status)).append(char(flags));
    out.append(payload);
    quint8 sum = 0;
    for (char c : out)
        sum = quint8(sum + quint8(c));
    out.append(char(sum));
    return out;
}

inline QByteArray dataAnswer(const QByteArray &payload, quint8 flags = 0) { return answer(0x01, payload, flags); }
inline QByteArray statusAnswer(quint8 code) { return answer(0x00, QByteArray(1, char(code))); }

inline QByteArray u8(quint8 v) { return QByteArray(1, char(v)); }

inline QByteArray u16(quint16 v)
{
    QByteArray out(2, '\0');
    qToBigEndian(v, out.data());
    return out;
}

inline QByteArray f32(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    QByteArray out(4, '\0');
    qToBigEndian(bits, out.data());
    return out;
}

// Name length, name, year, month, day, hour, minute, second, record number.
inline QByteArray recordHeader(const QByteArray &name, int year, int month, int day, int hour, int minute,
                               int second, quint16 number)
{
    QByteArray out = u8(quint8(name.size())) + name + u16(quint16(year));
    for (int v : {month, day, hour, minute, second})
        out += u8(quint8(v));
    return out + u16(number);
}

inline QByteArray opmEntry(quint16 wavelength, float power, quint8 powerUnit, float linear, quint8 linearUnit,
                           float ref, quint16 frequency)
{
    return u16(wavelength) + f32(power) + u8(powerUnit) + f32(linear) + u8(linearUnit) + f32(ref) + u16(frequency);
}

inline QByteArray ponEntry(qint8 kind, quint16 wavelength, float power, quint8 powerUnit, float linear,
                           quint8 linearUnit, float ref, qint8 state)
{
    return u8(quint8(kind)) + u16(wavelength) + f32(power) + u8(powerUnit) + f32(linear) + u8(linearUnit)
         + f32(ref) + u8(quint8(state));
}

} // namespace answers
