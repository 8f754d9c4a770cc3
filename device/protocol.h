#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

// Request builders of the meter's protocol: direction, length, command, 0x00, payload, sum.
QByteArray devTypeRequest();
QByteArray devModelRequest();
QByteArray devVersionRequest();
QByteArray opmRecordCountRequest();
QByteArray ponRecordCountRequest();
QByteArray realTimeValueRequest();
QByteArray opmRecordRequest(int index);
QByteArray waveRecordRequest(int index);
QByteArray ponRecordRequest(int index);
QByteArray xgPonRecordRequest(int index);
QByteArray setDateTimeRequest(int year, int month, int day, int hour, int minute, int second);
// The same for a date and time, to the second.
QByteArray setDateTimeRequest(const QDateTime &at);

// The meter's answers: start byte, length n, status, flags, n payload bytes, sum.
namespace Answer {
constexpr uint8_t StartByte = 0x3F;
constexpr int HeaderSize = 4; // start byte, length, status, flags
// The whole answer for a length byte n.
constexpr int size(int n) { return HeaderSize + n + 1; }
} // namespace Answer

// Low 8 bits of the sum of all bytes.
uint8_t byteSum(const QByteArray &bytes);
// prefix, value high byte, value low byte, byteSum of those six bytes.
QByteArray appendWordAndSum(uint16_t value, const QByteArray &prefix);
// Copies n bytes from src to dest in reverse order; returns n.
int reverseBytes(void *dest, const void *src, int n);
