#pragma once

#include "parseresult.h"
#include "uart.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QSet>
#include <QTimer>

#include <atomic>

class Frame;

// Carries the serial link into a thread of its own so that scans, identifications and
// exchanges, which block for up to seconds, never stall the user interface.
//
// One instance per process, created with its thread by the first instance() call (from the GUI
// thread); neither is ever stopped, so both outlive a rebuilt main window.
//
// Threads. Everything that touches a port object runs in the worker thread: the queued slots,
// the watchdog's check (the 120 ms timer stays in the creating thread and reaches checkPort
// queued) and the destruction of a port. The direct calls from the GUI thread never touch a
// port and never wait for the worker: isConnected() and isPortPresent() read atomic flags that
// the worker keeps up to date (the presence flag at every watchdog check and every opening, so
// it lags a loss by at most one check), and closeUart() and releasePort() only flip those
// flags (a watchdog tick still on its way then finds the check switched off), emit uartClosed
// in the calling thread where asked for, and queue the rest into the worker thread, behind
// whatever exchange is running: detaching the watchdog and the port's error signal, closing
// and destroying the port.
class UartWorker : public QObject
{
    Q_OBJECT

public:
    static UartWorker *instance();

    bool isPortPresent() const;
    bool isConnected() const;
    // Before a language restart: the worker counts as connected or not by `flag`; the port is
    // closed and destroyed in the worker thread without a uartClosed.
    void releasePort(bool flag);

signals:
    void uartInited(Uart::PortInitState state);
    void responsed(ParseResult data);
    void uartClosed();
    void ReconnectResult(Uart::PortInitState state);

public slots:
    void initUart();
    void initUartOutPoint();
    void reinitUart();
    void request(QByteArray bytes, Frame *frame);
    // The set-clock request, with the PC's local date and time of the moment it is written.
    void setMeterClock(Frame *frame);
    void uartErrorOccurred(QSerialPort::SerialPortError error);
    void closeUart();

private:
    friend class UartWorkerTest;

    UartWorker();

    // Worker thread.
    void exchange(const Uart::RequestBuilder &build, Frame *frame);
    void finishOpening(Uart::PortInitState state, bool reconnection);
    void attachPort();
    void detachPortErrors();
    void checkPort();
    void scheduleDestroy();
    void destroyPort(quint64 forSession);
    void settleReadFailure();

    // The worker-thread halves of closeUart() and releasePort().
    Q_INVOKABLE void finishClose();
    Q_INVOKABLE void finishRelease(bool flag);

    // Either thread: switches the watchdog's check off at once.
    void stopWatching();
    // Worker thread: also takes the check off the timer.
    void detachWatchdog();

    QTimer timer;
    std::atomic<bool> connected{false};
    // True while the watchdog's check is attached; the side that clears it handles a loss.
    std::atomic<bool> watching{false};
    std::atomic<bool> present{false};

    // Worker thread only.
    quint64 session = 0; // bumped by every opening, so that a delayed destruction spares a new port
    QSet<int> loggedErrors;
    bool settlePending = false;
    QElapsedTimer lastCheck;
};
