/*
 * Turns record and real-time answers into display texts. Each record parser reads the common
 * header first, which yields the number of entries, and then walks the entries with the same
 * PayloadReader, so every field must be read in payload order even when its value is not shown.
 * Power texts depend on the opmMode in DevDatas, so the device-type answer has to be parsed before
 * these.
 */
#include "recordframes.h"
#include "devdatas.h"
#include "payloadreader.h"
#include "valuetext.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QTime>

namespace {

// Both entry layouts fill 18 bytes. OPM: wavelength 2, power 4, code 1, linear 4, code 1,
// reference 4, frequency 2. PON: kind 1, wavelength 2, power 4, code 1, linear 4, code 1,
// reference 4, state 1. A field added to either changes the entry count.
constexpr int EntrySize = 18;

// The meter's date-time as "yy/MM/dd HH:mm", or "---" when the date or the time is not valid.
QString timeText(PayloadReader &in)
{
    // All seven bytes are taken before the checks, so the record number behind them is read
    // correctly even after an invalid date.
    const int year = in.u16();
    const int month = in.u8();
    const int day = in.u8();
    const int hour = in.u8();
    const int minute = in.u8();
    const int second = in.u8();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Checked separately: QDateTime quietly turns an invalid time of day (hour 24) into midnight.
    if (!date.isValid() || !time.isValid())
        return QStringLiteral("---");
    // The meter's clock has no zone: read as the PC's local time, a stamp in a daylight-saving
    // gap would be invalid. UTC skips no hour, so the stamp shows as it stands.
    const QDateTime dateTime(date, time, Qt::UTC);
    // The C locale keeps the digits ASCII whatever the system locale is.
    return QLocale::c().toString(dateTime, QStringLiteral("yy/MM/dd HH:mm"));
}

// Record header: name, date-time, number. Returns the number of whole entries that follow.
template <typename Record>
int readHeader(PayloadReader &in, Record &record)
{
    // The length is signed: a byte of 0x80 or more turns negative and, like zero, gives the
    // placeholder without consuming any name bytes.
    const int nameLength = in.s8();
    record.name = nameLength < 1 ? QStringLiteral("---") : in.text(nameLength);
    record.time = timeText(in);
    record.number = QString::number(in.u16());
    // A trailing partial entry is not counted: 40 bytes left make 2 entries, and the last 4 stay
    // unread.
    return in.remaining() / EntrySize;
}

bool outOfRange(float v) { return v <= -80.0f || v >= 50.0f; }

// Meant for values outOfRange() has accepted; an ordinary reading would come out as "High".
QString rangeText(float v) { return v <= -80.0f ? QStringLiteral("Low") : QStringLiteral("High"); }

// The rest of an OPM entry after its wavelength, as stored in a record.
void readOpmEntryBody(PayloadReader &in, OpmWaveValue &wave)
{
    // The whole entry is read before any decision, so an out-of-range wave still leaves the reader
    // at the start of the next one.
    const float power = in.f32();
    const uint8_t powerCode = in.u8();
    const float linear = in.f32();
    const uint8_t linearCode = in.u8();
    const float ref = in.f32();
    const uint16_t frequency = in.u16();

    wave.outOfRange = outOfRange(power);
    wave.power = wave.outOfRange ? rangeText(power) : formatPower(power, DevDatas::instance()->opmMode);
    wave.isDb = powerCode == 0x20;
    wave.powerUnit = wave.outOfRange ? QString() : unitText(powerCode);
    wave.linearUnit = unitText(linearCode);
    if (wave.outOfRange) {
        wave.linearPower = QStringLiteral("---");
        wave.linearUnit.clear();
        wave.ref = QStringLiteral("---");
        wave.frequency = QStringLiteral("---");
        return;
    }
    wave.linearPower = formatLinearPower(linear);
    // The reference has a meaning only for a relative reading, marked by unit code 0x20.
    wave.ref = wave.isDb ? QString::number(static_cast<double>(ref), 'f', 2) : QStringLiteral("---");
    wave.frequency = frequency == 0 ? QStringLiteral("---") : QString::number(frequency);
}

OpmWaveValue readOpmEntry(PayloadReader &in)
{
    OpmWaveValue wave;
    wave.wavelength = QString::number(in.u16());
    readOpmEntryBody(in, wave);
    return wave;
}

// Maps the meter's 1, 2, 3 to states 0, 1, 2; any other nibble, 0 included, becomes 3 (none).
int passState(int nibble)
{
    return nibble >= 1 && nibble <= 3 ? nibble - 1 : 3;
}

} // namespace

OpmValueFrame::OpmValueFrame() : devDatas(DevDatas::instance()) {}
OpmValueFrame::~OpmValueFrame() = default;

// The entries are appended and Frame::reset() does not touch record, so parsing a second answer
// into the same frame adds its waves to the earlier ones.
void OpmValueFrame::parseData()
{
    qDebug() << "OpmValueFrame parseData";
    PayloadReader in(payload);
    const int entries = readHeader(in, record);
    for (int i = 0; i < entries; ++i)
        record.waves.append(readOpmEntry(in));
}

PartialOpmValueFrame::PartialOpmValueFrame() : devDatas(DevDatas::instance()) {}
PartialOpmValueFrame::~PartialOpmValueFrame() = default;

void PartialOpmValueFrame::parseData()
{
    qDebug() << "PartialOpmValueFrame parseData";
    PayloadReader in(payload);
    PartialOpmWaveValue partial;
    partial.waveCount = readHeader(in, record);
    qDebug() << " swod.wavelenthcount" << partial.waveCount;

    // Read even when no whole entry follows: missing bytes count as zero, so the wavelength
    // becomes "0" while waveCount stays 0.
    partial.first.wavelength = QString::number(in.u16());
    // The flags byte holds one state per wave, the first in the low nibble. Flags 0x21 give
    // firstState 0 (pass) and secondState 1 (warn).
    partial.firstState = passState(header[3] & 0x0F);
    qDebug().nospace() << "passstatus1  " << partial.firstState + 1;
    readOpmEntryBody(in, partial.first);

    // With any other count the second wave keeps its defaults, and secondState 0 then says
    // nothing, so waveCount has to be looked at first.
    if (partial.waveCount == 2) {
        qDebug() << "passstatus2";
        partial.secondState = passState((header[3] & 0xF0) >> 4);
        qDebug().nospace() << "passstatus2  " << partial.secondState + 1;
        partial.second = readOpmEntry(in);
    }
    record.partialWaves.append(partial);
}

PonFrame::PonFrame() : devDatas(DevDatas::instance()) {}
PonFrame::~PonFrame() = default;

// Inside PonFrame this hides the free unitText(), which is why the fallback needs the leading
// colons. Code 0x01 is dBm in PON answers; all other codes share the common table.
QString PonFrame::unitText(uint8_t code)
{
    return code == 0x01 ? QStringLiteral("dBm") : ::unitText(code);
}

void PonFrame::parseData()
{
    qDebug() << "PonFrame parseData";
    PayloadReader in(payload);
    const int entries = readHeader(in, record);
    qDebug() << "powerInfoCount" << entries;
    for (int i = 0; i < entries; ++i) {
        PonWaveValue wave;
        wave.kind = in.s8();
        wave.wavelength = QString::number(in.u16());
        const float power = in.f32();
        const uint8_t powerCode = in.u8();
        const float linear = in.f32();
        const uint8_t linearCode = in.u8();
        const float ref = in.f32();
        wave.state = in.s8();

        wave.inRange = !outOfRange(power);
        wave.power = wave.inRange ? formatPower(power, DevDatas::instance()->opmMode) : rangeText(power);
        // showDbm and isDb follow the unit code alone and are set even when the power is out of
        // range and its unit text is empty.
        wave.showDbm = powerCode != 0x01;
        wave.isDb = powerCode == 0x20;
        wave.powerUnit = wave.inRange ? unitText(powerCode) : QString();
        wave.linearUnit = unitText(linearCode);
        if (wave.inRange) {
            wave.linearPower = formatLinearPower(linear);
        } else {
            wave.linearPower = QStringLiteral("---");
            wave.linearUnit.clear();
        }
        wave.ref = wave.inRange && wave.isDb ? QString::number(static_cast<double>(ref), 'f', 2)
                                             : QStringLiteral("---");
        record.waves.append(wave);
    }
}

RealTimeOpmValueFrame::RealTimeOpmValueFrame() : devDatas(DevDatas::instance()) {}
RealTimeOpmValueFrame::~RealTimeOpmValueFrame() = default;

void RealTimeOpmValueFrame::parseData()
{
    qDebug() << "RealTimeOpmValueFrame parseData";
    PayloadReader in(payload);
    in.skip(7); // the meter's date-time is not kept
    // Starting from a fresh value lets one frame take sample after sample with nothing left from
    // the last.
    value = OpmWaveValue();
    value.wavelength = QString::number(in.u16());
    // The raw numbers are kept beside their texts, and no range check is made here: a power of -80
    // or less is formatted as a number, and outOfRange stays false.
    value.powerValue = in.f32();
    value.power = formatPower(value.powerValue, DevDatas::instance()->opmMode);
    value.powerUnit = ::unitText(in.u8());
    value.linearValue = in.f32();
    value.linearPower = QString::number(static_cast<double>(value.linearValue), 'f', 3);
    value.linearUnit = ::unitText(in.u8());
    value.refValue = in.f32();
    value.ref = QString::number(static_cast<double>(value.refValue), 'f', 2);
    value.frequency = QString::number(in.u16());
}
