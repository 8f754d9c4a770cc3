#pragma once

// What the long runs need besides the flow rig: an event loop that runs at full speed until a
// condition holds (QTest::qWait sleeps 10 ms between its turns, which would cap a run at about
// a hundred exchanges a second), the worker's outcomes as the window saw them, and the bytes
// the heap holds.

#include "parseresult.h"
#include "uartworker.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOAK_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOAK_SANITIZER_ALLOCATOR 1
#endif

#ifdef SOAK_SANITIZER_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

// Bytes the program holds on the heap: exact and independent of page reuse, unlike the
// resident set size.
inline size_t heapInUse()
{
#ifdef SOAK_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Calls `onAnswer` after every answer of the worker, just after the window has handled it.
// Connected once, in the thread of the first call: a connection made and dropped per call
// leaves the last one to Qt's deferred cleanup of the worker's connections, which a worker
// busy emitting at that moment can postpone past the end of the process.
struct AnswerHook
{
    std::function<void()> onAnswer;

    static AnswerHook &instance()
    {
        static AnswerHook *hook = [] {
            auto *made = new AnswerHook;
            auto *context = new QObject;
            QObject::connect(UartWorker::instance(), &UartWorker::responsed, context, [made] {
                if (made->onAnswer)
                    made->onAnswer();
            }, Qt::QueuedConnection);
            return made;
        }();
        return *hook;
    }
};

// Runs the event loop, blocking while idle, until done() holds or timeoutMs have passed.
// done() is checked after every answer of the worker (just after the window has handled it)
// and every few milliseconds besides.
inline bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    bool met = false;
    const auto check = [&] {
        if (!met && done()) {
            met = true;
            loop.quit();
        }
    };
    struct Hooked
    {
        AnswerHook &hook;
        std::function<void()> before; // of a runUntil this one runs in
        ~Hooked() { hook.onAnswer = before; }
    } hooked{AnswerHook::instance(), AnswerHook::instance().onAnswer};
    hooked.hook.onAnswer = check;
    // One timer for polling and the deadline: a single shot per call would stay registered
    // until it fires, and tens of thousands of them slow every timer operation down.
    const QDeadlineTimer deadline(timeoutMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        check();
        if (deadline.hasExpired())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return met || done();
}

// Every outcome the worker reported, in order, as the window received it: connected after the
// window, so each entry is made right after the window has handled that answer.
class OutcomeLog : public QObject
{
public:
    OutcomeLog()
    {
        connect(UartWorker::instance(), &UartWorker::responsed, this,
                [this](ParseResult r) { outcomes << r; }, Qt::QueuedConnection);
        // Both signals come from the worker thread, so they arrive in the order it sent them.
        connect(UartWorker::instance(), &UartWorker::uartClosed, this, [this] {
            if (closedAt < 0)
                closedAt = outcomes.size();
        }, Qt::QueuedConnection);
    }

    int count(ParseResult r, int from = 0, int to = -1) const
    {
        const int end = to < 0 ? outcomes.size() : qMin(to, outcomes.size());
        int n = 0;
        for (int i = from; i < end; ++i)
            n += outcomes.at(i) == r;
        return n;
    }

    QList<ParseResult> outcomes;
    int closedAt = -1; // outcomes that had arrived when the loss was reported
};

// Holds the machine's own serial ports open (their lock files), so that a scan skips them at
// once instead of waiting most of a second on each for a meter that is not there. A port some
// other program holds is skipped all the same. Opened for writing only: a read notifier on a
// port with nothing behind it can keep the event loop busy with errors.
class SystemPortsHeld
{
public:
    SystemPortsHeld()
    {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
            auto port = std::make_unique<QSerialPort>(info);
            if (port->open(QIODevice::WriteOnly))
                held.push_back(std::move(port));
        }
    }

private:
    std::vector<std::unique_ptr<QSerialPort>> held;
};
