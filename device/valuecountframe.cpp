/*
 * Decodes a record count from the payload bytes and flags it as received, even when the payload is
 * empty.
 */
#include "valuecountframe.h"

ValueCountFrame::ValueCountFrame() = default;
ValueCountFrame::~ValueCountFrame() = default;

void ValueCountFrame::parseData()
{
    // All payload bytes form one big-endian number; anything above 65535 counts as 0.
    quint64 value = 0;
    bool tooLarge = false;
    for (char c : payload) {
        value = (value << 8) | static_cast<uint8_t>(c);
        // Tested after each byte, so value cannot overflow on a long payload: 01 00 00 reaches
        // 65536 and stops.
        if (value > 65535) {
            tooLarge = true;
            break;
        }
    }
    count = tooLarge ? 0 : static_cast<int>(value);
    received = true;
}

void ValueCountFrame::setReceived(bool value)
{
    received = value;
    reset();
}
