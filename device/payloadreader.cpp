/*
 * Decodes the payload fields that need more than one or two bytes.
 */
#include "payloadreader.h"
#include "protocol.h"

float PayloadReader::f32()
{
    unsigned char be[4];
    for (auto &b : be)
        b = u8();
    float value;
    reverseBytes(&value, be, 4);
    return value;
}

QString PayloadReader::text(int n)
{
    QByteArray bytes;
    bytes.reserve(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i)
        bytes.append(static_cast<char>(u8()));
    // Cut after all n bytes are consumed, so the next field starts in the right place.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}
