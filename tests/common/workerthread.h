#pragma once

// Runs code in the serial worker's thread and waits for it, in an order ThreadSanitizer sees
// (shared by the tests and the benchmarks that drive the worker).
//
// A blocking queued call, or a queued functor, hands its job over through Qt's event queue and
// its semaphore, both inside the uninstrumented Qt: ThreadSanitizer then sees neither that the
// worker reads the job (an argument on the caller's stack, say) only after the caller wrote it,
// nor that the caller reuses that memory only after the worker is done, and reports a race
// whenever the timing lets it see both accesses. Here the job and its result cross under a
// mutex, which it does see; the posted event only wakes the worker's event loop and carries
// nothing.

#include "uartworker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <type_traits>

namespace WorkerThread {

namespace Detail {

class Runner : public QObject
{
public:
    // Lives in the worker's thread as long as the process, as the worker does.
    static Runner *instance()
    {
        static Runner *const runner = [] {
            auto *created = new Runner;
            created->moveToThread(UartWorker::instance()->thread());
            return created;
        }();
        return runner;
    }

    // Call from one thread at a time.
    void run(const std::function<void()> &job)
    {
        std::unique_lock<std::mutex> lock(mutex);
        pending = job;
        done = false;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        finished.wait(lock, [this] { return done; });
        pending = nullptr;
    }

protected:
    bool event(QEvent *e) override
    {
        // The type is read under the lock too: the caller made the event before letting go of it.
        std::unique_lock<std::mutex> lock(mutex);
        if (e->type() != QEvent::User) {
            lock.unlock();
            return QObject::event(e);
        }
        pending();
        done = true;
        finished.notify_all();
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    std::function<void()> pending;
    bool done = false;
};

} // namespace Detail

// Runs `job` in the worker's thread, behind whatever the worker has queued, waits for it and
// returns its result.
template <typename Job>
auto run(Job job) -> decltype(job())
{
    if constexpr (std::is_void_v<decltype(job())>) {
        Detail::Runner::instance()->run(job);
    } else {
        decltype(job()) value{};
        Detail::Runner::instance()->run([&] { value = job(); });
        return value;
    }
}

// Leaves the worker idle and without a port (releasePort(false), all of it in the worker's
// thread), so that the port's closing and destruction are over when this returns: before the
// next window, the next test or the end of the process tears down the serial state.
inline void releasePort()
{
    UartWorker *worker = UartWorker::instance();
    run([worker] { worker->releasePort(false); });
}

} // namespace WorkerThread
