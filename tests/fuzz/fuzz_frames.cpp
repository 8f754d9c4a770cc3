// Arbitrary meter answers, cut into arbitrary chunks, fed to every frame class and to the count
// of answers an exchange keeps.
//
// Input layout: byte 0 is the OPM mode (signed) the parsers format with; then chunks, each a
// control byte followed by (control & 0x7f) bytes; control bit 0x80 resets the frame before the
// chunk. A chunk cut short by the end of the input is fed as it is.

#include <answercounter.h>
#include <devdatas.h>
#include <frame.h>
#include <identframes.h>
#include <protocol.h>
#include <recordframes.h>
#include <valuecountframe.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Any violation is a crash for the fuzzer, in release builds too.
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Chunk
{
    QByteArray bytes;
    bool resetFirst;
};

std::vector<Chunk> split(const uint8_t *data, size_t size)
{
    std::vector<Chunk> chunks;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t control = data[pos++];
        const size_t length = qMin<size_t>(control & 0x7f, size - pos);
        chunks.push_back({QByteArray(reinterpret_cast<const char *>(data + pos), int(length)), (control & 0x80) != 0});
        pos += length;
    }
    return chunks;
}

void checkFrameState(const Frame &frame, ParseResult result)
{
    require(result >= Incomplete && result <= StatusReconnect);
    // One answer is at most 260 bytes; anything longer is cut or dropped.
    require(frame.buffer.size() <= 255 + 5);
    switch (result) {
    case Incomplete:
        require(frame.buffer.size() < 5 || frame.buffer.size() < frame.header[1] + 5);
        break;
    case CheckFailed:
    case StatusRetry3:
    case StatusRetry4:
    case StatusReconnect:
        require(frame.buffer.isEmpty());
        break;
    default:
        require(frame.header[0] == 0x3F);
        require(frame.payload.size() == frame.header[1]);
        require(frame.frameBytes.size() == frame.header[1] + 4);
        require(frame.buffer.size() == frame.header[1] + 5);
        require((frame.header[2] != 0) == (result == DataFrame));
        break;
    }
}

// Copies what an owner would take out of the frame after a data answer and checks it stays
// within one answer.
void takeRecord(Frame &frame)
{
    constexpr int maxEntries = 255 / 18;
    if (auto *opm = dynamic_cast<OpmValueFrame *>(&frame)) {
        const OpmItemData record = opm->record;
        require(!record.time.isEmpty() && !record.number.isEmpty());
        for (const OpmWaveValue &wave : record.waves)
            require(!wave.power.isEmpty());
    } else if (auto *partial = dynamic_cast<PartialOpmValueFrame *>(&frame)) {
        for (const PartialOpmWaveValue &p : partial->record.partialWaves) {
            require(p.waveCount >= 0 && p.waveCount <= maxEntries);
            require(p.firstState >= 0 && p.firstState <= 3 && p.secondState >= 0 && p.secondState <= 3);
        }
    } else if (auto *pon = dynamic_cast<PonFrame *>(&frame)) {
        const PonOpmItemData record = pon->record;
        for (const PonWaveValue &wave : record.waves)
            require(wave.inRange != (wave.power == QLatin1String("Low") || wave.power == QLatin1String("High")));
    } else if (auto *count = dynamic_cast<ValueCountFrame *>(&frame)) {
        require(count->count >= 0 && count->count <= 65535);
    } else if (auto *realTime = dynamic_cast<RealTimeOpmValueFrame *>(&frame)) {
        const OpmWaveValue value = realTime->value;
        require(!value.isDb && !value.outOfRange && !value.power.isEmpty());
    }
}

// The same chunks as an exchange's reads: the answer count never falls and never holds more
// answers than the bytes can.
void countAnswers(const std::vector<Chunk> &chunks)
{
    AnswerCounter counter;
    int bytes = 0;
    int counted = 0;
    for (const Chunk &chunk : chunks) {
        counter.add(chunk.bytes);
        bytes += chunk.bytes.size();
        require(counter.count() >= counted && counter.count() * Answer::size(0) <= bytes);
        counted = counter.count();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    Q_UNUSED(quiet);
    if (size == 0)
        return 0;

    DevDatas::instance()->opmMode = int8_t(data[0]);
    const std::vector<Chunk> chunks = split(data + 1, size - 1);
    countAnswers(chunks);

    std::vector<Frame *> frames = {new Frame,           new DevTypeFrame,         new DevModelFrame,
                                   new DevVersionFrame, new ValueCountFrame,      new OpmValueFrame,
                                   new PartialOpmValueFrame, new PonFrame,        new RealTimeOpmValueFrame};
    for (Frame *frame : frames) {
        bool parsed = false;
        for (const Chunk &chunk : chunks) {
            if (chunk.resetFirst)
                frame->reset();
            const ParseResult result = frame->receive(chunk.bytes);
            checkFrameState(*frame, result);
            parsed = parsed || result == DataFrame;
        }
        if (parsed)
            takeRecord(*frame);
    }

    // Hand every other frame over as a request would and drop it while it is out.
    for (size_t i = 0; i < frames.size(); ++i) {
        if ((size + i) % 2) {
            frames[i]->markSent();
            Frame::dispose(frames[i]);
            Frame::exchangeDone(frames[i]);
        } else {
            Frame::dispose(frames[i]);
        }
    }
    return 0;
}
