#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// What a virtual meter is and says: its identity, the records it stores, its real-time
// waveform and the faults it injects. Values are plain (names, date-times, float powers, unit
// codes, pass states); the meter encodes them into answers itself.

struct MeterIdentity
{
    int typeCode = 5;
    int mode = 0;
    int flag = 0;
    bool records = true; // false: the record flag byte is 0xFF
    QString model = QStringLiteral("Virtual OPM");
    QString version = QStringLiteral("1.0.0");
    bool rtc = true; // false: the set-clock command is answered with status 6
};

// A date-time as the meter sends it; any numbers, so that invalid dates can be sent too.
struct MeterTime
{
    int year = 2024;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// One entry of a record: the OPM layout uses frequency, the PON layout kind and state. In a
// partial-wave record (command 07) `state` is the pass state carried in the flags byte
// (0 pass, 1 warn, 2 not pass, 3 none).
struct MeterWave
{
    int kind = 0;
    int wavelength = 1310;
    float power = 0;
    int unit = 0x00;
    float linear = 0;
    int linearUnit = 0x12;
    float ref = 0;
    int frequency = 0;
    int state = 3;
};

struct MeterRecord
{
    QString name;         // empty: no name
    int nameLength = -1;  // the raw length byte when >= 0 (e.g. 0x80); otherwise from the name
    MeterTime time;
    int number = 0;
    QList<MeterWave> waves;
    int flags = -1;       // the answer's flags byte when >= 0; otherwise from the pass states
};

// The four record commands, in command order 06, 07, 09, 0A.
enum class RecordKind { Opm, Wave, Pon, XgPon };
constexpr int RecordKindCount = 4;
int recordCommand(RecordKind kind);
bool recordKindOfCommand(int command, RecordKind *kind);

struct MeterRecordSet
{
    int firstIndex = 1;        // the request index of the first record
    QList<MeterRecord> items;  // stored records, in index order
    int generated = 0;         // synthetic records after the items
};

// Real-time values follow a sine around `base`, one step per request.
struct MeterRealTime
{
    int wavelength = 1310;
    float base = -10.0f;
    float amplitude = 2.0f;
    int period = 40;
    int unit = 0x00;
    int linearUnit = 0x12;
    float ref = -3.0f;
    int frequency = 0;
};

// Applies to the answer of one request, picked by request number (1-based, counting every
// request received) or by record index, `times` times after passing over the first `skip`
// answers it picks; or to every answer. `command` narrows any of these to the requests of one
// command.
struct MeterFault
{
    bool always = false; // every request, without limit
    int request = 0;    // 0: not keyed by request number
    bool repeats = false; // with `request`: also the re-sends of that request
    int record = -1;    // -1: not keyed by record index
    int command = -1;   // only requests of this command; -1 any
    int times = 1;
    int skip = 0;       // answers picked but left alone before it applies
    QList<int> chunks;  // sizes of the leading pieces of the answer; the rest follows
    int pauseMs = 0;    // pause after each piece
    bool badStart = false;
    bool badSum = false;
    bool silent = false;
    int status = -1;    // a status answer with this code instead of the real answer
    QByteArray garbage; // appended to the answer
    QByteArray before;  // sent before the answer
    // What the line does to single bytes of the answer (offsets into the answer as the meter
    // built it; -1: nothing): one byte xor-ed with a mask, one lost, bytes inserted before one.
    int flipAt = -1;
    int flipMask = 0;
    int dropAt = -1;
    int insertAt = -1;
    QByteArray insert;
    int delayMs = 0;    // before the answer
    QList<int> delaysMs; // instead of delayMs: the k-th time it applies, the k-th delay; the last
                         // one every time after
    bool vanish = false; // close the pseudo-terminal and remove the link after this request
};

// What the meter does with a request that arrives while it is still busy with an earlier one.
enum class BusyBehaviour {
    Queue,  // answers it in turn, after the answers before it
    Ignore  // drops it unanswered (it is still logged)
};

struct MeterScenario
{
    MeterIdentity identity;
    BusyBehaviour busy = BusyBehaviour::Queue;
    int opmCount = -1; // answer to 0E; -1: the larger of the single-wave and wave record counts
    int ponCount = -1; // answer to 0D; -1: the larger of the PON and XG-PON record counts
    std::array<MeterRecordSet, RecordKindCount> records;
    MeterRealTime realTime;
    QList<MeterFault> faults;

    MeterRecordSet &recordSet(RecordKind kind) { return records[static_cast<size_t>(kind)]; }
    const MeterRecordSet &recordSet(RecordKind kind) const { return records[static_cast<size_t>(kind)]; }

    // Reads the JSON scenario format (README.md); on error returns false and says why.
    static bool fromJson(const QByteArray &json, MeterScenario *scenario, QString *error);
};
