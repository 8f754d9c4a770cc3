#pragma once

#include <QList>
#include <QString>

// Stored records and real-time samples, with their readings already turned into display texts.

struct OpmWaveValue
{
    QString wavelength;
    QString power;
    QString ref;
    QString linearPower;
    QString frequency;
    QString powerUnit;
    QString linearUnit;
    float powerValue = 0;  // real-time samples only
    float linearValue = 0; // real-time samples only
    float refValue = 0;    // real-time samples only
    bool isDb = false;
    bool outOfRange = false;
};

struct PartialOpmWaveValue
{
    int waveCount = 0;
    OpmWaveValue first;
    int firstState = 0; // 0 pass, 1 warn, 2 not pass, 3 none
    OpmWaveValue second;
    int secondState = 0;
};

struct OpmItemData
{
    QString number;
    QString name;
    QString time;
    QList<OpmWaveValue> waves;
    QList<PartialOpmWaveValue> partialWaves;
};

struct PonWaveValue
{
    int kind = 0; // 0 ONT 1310 nm, 1 OLT 1490 nm, 2 VDO 1550 nm
    QString wavelength;
    QString power;
    QString powerUnit;
    QString linearPower;
    QString linearUnit;
    QString ref;
    int state = 0; // 0 pass, 1 warn, 2 not pass
    bool showDbm = false;
    bool isDb = false;
    bool inRange = false;
};

struct PonOpmItemData
{
    QString number;
    QString name;
    QString time;
    QList<PonWaveValue> waves;
};
