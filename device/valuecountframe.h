/*
 * Holds a decoded count, where 0 can also mean an empty payload or an oversized number.
 */
#pragma once

#include "frame.h"

// Record-count answer (0E, 0D).
class ValueCountFrame : public Frame
{
public:
    ValueCountFrame();
    ~ValueCountFrame() override;
    void parseData() override;
    void setReceived(bool value);

    int count = 0;
    bool received = false;
};
