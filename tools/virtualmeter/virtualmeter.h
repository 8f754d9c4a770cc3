#pragma once

#include "meterscenario.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class MeterResponder;

// One request as the meter received it.
struct MeterRequest
{
    int number = 0;    // 1-based, in order of arrival
    int command = 0;
    QByteArray bytes;  // the whole request
    bool sumOk = false;
    qint64 atMs = 0;   // milliseconds since the meter started
    qint64 wallMs = 0; // the PC's clock when it arrived, milliseconds since the epoch
    bool ignored = false; // dropped unanswered: it came while the meter was busy (BusyBehaviour::Ignore)
    bool resend = false;  // the request before it sent again: no whole answer went out between them
};

// A meter on a pseudo-terminal: the program opens the slave side like a serial port (by its
// device path or by a link to it), the meter answers on the master side from a scenario.
// Runs a poll loop in a thread of its own, so that a test can drive the program in the same
// process; all public functions may be called from any thread.
class VirtualMeter
{
public:
    explicit VirtualMeter(const MeterScenario &scenario);
    ~VirtualMeter();

    VirtualMeter(const VirtualMeter &) = delete;
    VirtualMeter &operator=(const VirtualMeter &) = delete;

    // Opens the pseudo-terminal in raw mode, creates `linkPath` as a link to it when given
    // (replacing an old link there) and starts answering.
    bool start(const QString &linkPath = QString());
    QString errorString() const;

    QString devicePath() const;
    // The name to open the meter by: the link when there is one, else the device path.
    QString portName() const;

    // Closes the pseudo-terminal and removes the link, as if the meter were unplugged.
    // Returns when it is gone.
    void vanish();
    bool hasVanished() const;

    QList<MeterRequest> requests() const;
    int requestCount() const;
    // Waits until at least `count` requests have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs) const;

private:
    struct Queued
    {
        QByteArray request;
        bool resend = false;
    };

    // Meter thread.
    void run();
    bool waitForInput(int timeoutMs); // false when the meter was told to stop or vanish
    void receive();
    bool isResend(const QByteArray &request);
    void serve(const Queued &queued);
    void answer(const Queued &queued);
    bool pause(int ms); // false when the meter was told to stop or vanish meanwhile
    bool writeAll(const QByteArray &bytes);
    void closeTerminal();
    void wake();

    std::unique_ptr<MeterResponder> responder;
    QString device;
    QString link;
    QString error;
    int master = -1;
    int slave = -1; // held open so that the master never sees a hang-up between openings
    int wakePipe[2] = {-1, -1};
    QByteArray pending;         // meter thread: bytes of a request not yet complete
    QList<Queued> queue;        // meter thread: requests waiting for their answer
    bool serving = false;       // meter thread: an answer is being prepared or sent
    int answersSent = 0;        // meter thread: answers sent whole
    QByteArray lastReceived;    // meter thread: the request received last
    int answersSentBeforeLast = 0; // meter thread: answersSent when it came
    const bool ignoreWhileBusy;
    std::thread loop;
    qint64 startedNs = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QList<MeterRequest> log;
    bool stopRequested = false;
    bool vanishRequested = false;
    std::atomic<bool> vanished{false};
};
