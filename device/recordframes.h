#pragma once

#include "frame.h"
#include "records.h"

#include <QString>
#include <cstdint>

class DevDatas;

// Single-wave and multi-wave record answers (06, 07).
class OpmValueFrame : public Frame
{
public:
    OpmValueFrame();
    ~OpmValueFrame() override;
    void parseData() override;

    OpmItemData record;
    DevDatas *devDatas;
};

// Partial-wave record answer (07 from the partial-wave view); pass states in the flags byte.
class PartialOpmValueFrame : public Frame
{
public:
    PartialOpmValueFrame();
    ~PartialOpmValueFrame() override;
    void parseData() override;

    OpmItemData record;
    DevDatas *devDatas;
};

// PON and XG-PON record answers (09, 0A).
class PonFrame : public Frame
{
public:
    PonFrame();
    ~PonFrame() override;
    void parseData() override;
    static QString unitText(uint8_t code);

    PonOpmItemData record;
    DevDatas *devDatas;
};

// One real-time value (08).
class RealTimeOpmValueFrame : public Frame
{
public:
    RealTimeOpmValueFrame();
    ~RealTimeOpmValueFrame() override;
    void parseData() override;

    OpmWaveValue value;
    DevDatas *devDatas;
};
