#pragma once

#include "records.h"

// Records whose every text names its field, so a misplaced cell shows at a glance.

inline OpmWaveValue opmWave(const QString &tag)
{
    OpmWaveValue wave;
    wave.wavelength = QStringLiteral("W") + tag;
    wave.power = QStringLiteral("P") + tag;
    wave.powerUnit = QStringLiteral("dBm");
    wave.ref = QStringLiteral("R") + tag;
    wave.linearPower = QStringLiteral("L") + tag;
    wave.linearUnit = QStringLiteral("uW");
    wave.frequency = QStringLiteral("F") + tag;
    return wave;
}

// What a single-wave or partial-wave row shows of a wave in columns D to H.
inline QStringList opmWaveCells(const QString &tag)
{
    return {QStringLiteral("W") + tag, QStringLiteral("P") + tag + QStringLiteral("dBm"),
            QStringLiteral("R") + tag, QStringLiteral("L") + tag + QStringLiteral("uW"),
            QStringLiteral("F") + tag};
}

inline QStringList identityCells(const QString &number)
{
    return {number, QStringLiteral("name ") + number, QStringLiteral("time ") + number};
}

template <typename Record>
Record identified(const QString &number)
{
    Record record;
    record.number = number;
    record.name = QStringLiteral("name ") + number;
    record.time = QStringLiteral("time ") + number;
    return record;
}

inline PonWaveValue ponWave(int kind, const QString &tag, int state, bool showDbm = true)
{
    PonWaveValue wave;
    wave.kind = kind;
    wave.wavelength = QStringLiteral("W") + tag;
    wave.power = QStringLiteral("P") + tag;
    wave.powerUnit = QStringLiteral("dBm");
    wave.linearPower = QStringLiteral("L") + tag;
    wave.linearUnit = QStringLiteral("mW");
    wave.ref = QStringLiteral("R") + tag;
    wave.state = state;
    wave.showDbm = showDbm;
    return wave;
}

// The header row shared by the single-wave and partial-wave sheets.
inline const QStringList SingleWaveHeader{"No.", "Name", "Date time", "Wavelength(nm)", "Power(lg)",
                                          "REF(dBm)", "Power(W)", "Freqency(Hz)"};

// Fill colours of the pass states as the reports show them.
inline const QString Green = QStringLiteral("00C800");
inline const QString Red = QStringLiteral("C80000");
inline const QString Yellow = QStringLiteral("C8C800");
inline const QString White = QStringLiteral("FFFFFF");

// The texts of count empty cells.
inline QStringList blanks(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString();
    return texts;
}
