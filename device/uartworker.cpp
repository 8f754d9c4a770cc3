#include "uartworker.h"

#include "frame.h"
#include "protocol.h"
#include "threadhandoff.h"

#include <QDateTime>
#include <QDebug>
#include <QThread>

namespace {
constexpr int WatchdogPeriodMs = 120;
constexpr int DestroyDelayMs = 10;
// Ticks that queued up while an exchange blocked the worker are answered by one check.
constexpr int MinCheckSpacingMs = WatchdogPeriodMs / 2;
} // namespace

UartWorker *UartWorker::instance()
{
    static UartWorker *const worker = [] {
        Uart::registerMetaTypes();
        ThreadHandoff::install();
        auto *created = new UartWorker;
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("UartWorker"));
        created->moveToThread(thread); // the timer has no parent and stays behind
        connect(thread, &QThread::finished, created, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        return created;
    }();
    return worker;
}

UartWorker::UartWorker()
{
    timer.start(WatchdogPeriodMs);
}

bool UartWorker::isPortPresent() const
{
    return present.load();
}

bool UartWorker::isConnected() const
{
    return connected.load();
}

void UartWorker::initUart()
{
    qDebug() << "initUart";
    ++session;
    finishOpening(Uart::init(false), false);
}

void UartWorker::initUartOutPoint()
{
    qDebug() << "point connectted";
    ++session;
    finishOpening(Uart::openNamedPort(), false);
}

void UartWorker::reinitUart()
{
    qDebug() << "  point break! reconnect it!";
    ++session;
    finishOpening(Uart::init(true), true);
}

void UartWorker::finishOpening(Uart::PortInitState state, bool reconnection)
{
    const bool opened = state == Uart::Connected;
    present = opened;
    if (opened)
        connected = true;
    // Reported before the watchdog is attached, so that a loss found by its first check
    // reaches the window after the connection, never before.
    ThreadHandoff::publish(); // DevDatas
    if (reconnection)
        emit ReconnectResult(state);
    else
        emit uartInited(state);
    if (opened)
        attachPort();
}

void UartWorker::attachPort()
{
    loggedErrors.clear();
    // Unique: a reopening keeps the port object and with it the error connection.
    connect(Uart::port, &QSerialPort::errorOccurred, this, &UartWorker::uartErrorOccurred,
            Qt::UniqueConnection);
    connect(&timer, &QTimer::timeout, this, &UartWorker::checkPort, Qt::UniqueConnection);
    watching = true;
}

void UartWorker::detachPortErrors()
{
    if (Uart::port)
        disconnect(Uart::port, &QSerialPort::errorOccurred, this, &UartWorker::uartErrorOccurred);
}

void UartWorker::stopWatching()
{
    watching = false;
    present = false;
}

void UartWorker::detachWatchdog()
{
    stopWatching();
    // Made and removed in this thread only: removing it from another thread would have Qt
    // compare slot objects this thread wrote.
    disconnect(&timer, &QTimer::timeout, this, &UartWorker::checkPort);
}

void UartWorker::request(QByteArray bytes, Frame *frame)
{
    exchange([&bytes] { return bytes; }, frame);
}

void UartWorker::setMeterClock(Frame *frame)
{
    // Built only once the answers the meter still owes are in, which can take seconds.
    exchange([] { return setDateTimeRequest(QDateTime::currentDateTime()); }, frame);
}

void UartWorker::exchange(const Uart::RequestBuilder &build, Frame *frame)
{
    // Takes the frame over; pairs with the sender's markSent().
    if (frame && !frame->isSent())
        qWarning() << "request with a frame not marked as sent";
    const ParseResult r = frame ? Uart::exchange(build, frame) : Incomplete;
    // The frame goes back to its owner before the answer is announced.
    Frame::exchangeDone(frame);
    ThreadHandoff::publish();
    emit responsed(r);
}

void UartWorker::uartErrorOccurred(QSerialPort::SerialPortError error)
{
    if (!loggedErrors.contains(error)) {
        loggedErrors.insert(error);
        qDebug() << "uartErrorOccurred :" << error
                 << (Uart::port ? Uart::port->objectName() : QString())
                 << (Uart::port && Uart::port->isOpen()) << Uart::isPortPresent();
    }
    // A port whose far end vanished reports a read error over and over, as fast as the event
    // loop turns, until it is closed. Closing it once it is known to be gone stops that; the
    // watchdog still reports the loss.
    if ((error == QSerialPort::ReadError || error == QSerialPort::ResourceError) && !settlePending) {
        settlePending = true;
        QMetaObject::invokeMethod(this, &UartWorker::settleReadFailure, Qt::QueuedConnection);
    }
}

void UartWorker::settleReadFailure()
{
    settlePending = false;
    if (Uart::port && Uart::port->isOpen() && !Uart::isPortPresent()) {
        Uart::closePort(false);
        present = false;
    }
}

void UartWorker::checkPort()
{
    if (!watching)
        return; // a tick queued before the check was detached
    if (lastCheck.isValid() && lastCheck.elapsed() < MinCheckSpacingMs)
        return;
    lastCheck.start();
    const bool here = Uart::isPortPresent();
    present = here;
    if (here || !watching.exchange(false))
        return;
    detachWatchdog();
    detachPortErrors();
    // The check can come before the port's first read error (a tick queued while this thread
    // was busy or waiting for a processor): closed only with its delayed destruction, the port
    // would flood its read errors until then, all the longer the busier the machine.
    Uart::closePort(false);
    connected = false;
    ThreadHandoff::publish();
    emit uartClosed();
    scheduleDestroy();
}

void UartWorker::scheduleDestroy()
{
    const quint64 forSession = session;
    QTimer::singleShot(DestroyDelayMs, this, [this, forSession] { destroyPort(forSession); });
}

void UartWorker::destroyPort(quint64 forSession)
{
    // An opening since the loss has replaced or reopened the port: that one stays.
    if (forSession == session)
        Uart::closePort(true);
    // No signal follows, but the GUI thread reads the serial state later (at the latest when the
    // process ends and its globals are destroyed): order these writes before that.
    ThreadHandoff::publish();
}

void UartWorker::closeUart()
{
    qDebug() << "closeUart";
    stopWatching();
    connected = false;
    emit uartClosed();
    if (QThread::currentThread() == thread())
        finishClose();
    else
        QMetaObject::invokeMethod(this, "finishClose", Qt::QueuedConnection);
}

void UartWorker::finishClose()
{
    detachWatchdog(); // also undoes an opening queued before the close
    detachPortErrors();
    // That opening also reported a connection after the window was told of the close.
    if (connected.exchange(false)) {
        ThreadHandoff::publish();
        emit uartClosed();
    }
    scheduleDestroy();
}

void UartWorker::releasePort(bool flag)
{
    connected = flag;
    stopWatching();
    if (QThread::currentThread() == thread())
        finishRelease(flag);
    else
        QMetaObject::invokeMethod(this, "finishRelease", Qt::QueuedConnection, Q_ARG(bool, flag));
}

void UartWorker::finishRelease(bool flag)
{
    detachWatchdog();
    detachPortErrors();
    Uart::closePort(true);
    connected = flag;
    ThreadHandoff::publish(); // as in destroyPort
}
