#pragma once

#include <QString>
#include <cstdint>

// Power display rule: fixed 1 or 2 decimals depending on the OPM mode's threshold.
QString formatPower(float value, int opmMode);
// Linear power: 3, 2, 1 or 0 decimals by magnitude.
QString formatLinearPower(float value);
// OPM unit table; an unknown code gives an empty text.
QString unitText(uint8_t code);
