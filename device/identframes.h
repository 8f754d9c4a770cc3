#pragma once

#include "frame.h"

class DevDatas;

// Device-type answer (01): type code, OPM mode, record flag.
class DevTypeFrame : public Frame
{
public:
    DevTypeFrame();
    ~DevTypeFrame() override;
    void parseData() override;

    DevDatas *devDatas;
};

// Device-model answer (03): model text.
class DevModelFrame : public Frame
{
public:
    DevModelFrame();
    ~DevModelFrame() override;
    void parseData() override;

    DevDatas *devDatas;
};

// Device-version answer (04): version text.
class DevVersionFrame : public Frame
{
public:
    DevVersionFrame();
    ~DevVersionFrame() override;
    void parseData() override;

    DevDatas *devDatas;
};
