/*
 * Plays a serial meter on a pseudo-terminal: one thread polls the master side, cuts the incoming
 * bytes into requests, logs them and answers from a queue in order of arrival. start() opens both
 * ends and launches that thread; afterwards vanish() and the destructor reach it by setting a flag
 * under the mutex and writing to the wake pipe. The pauses within an answer go through the same
 * polling as idling, so requests are still received meanwhile. Once the terminal is closed, the
 * thread stays parked until the destructor stops it.
 */
#include "virtualmeter.h"

#include "meterresponder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <chrono>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Monotonic, so pause deadlines and request times do not jump when the PC's clock is set.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads errno, so it has to run before another call can overwrite it.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Leaves -1 behind, so closing twice cannot hit a number the system has since given to another
// file.
void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

VirtualMeter::VirtualMeter(const MeterScenario &scenario)
    : responder(std::make_unique<MeterResponder>(scenario)),
      ignoreWhileBusy(scenario.busy == BusyBehaviour::Ignore)
{
}

VirtualMeter::~VirtualMeter()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopRequested = true;
    }
    changed.notify_all();
    wake();
    // The loop polls the descriptors until it returns, so they are closed only after the join.
    if (loop.joinable())
        loop.join();
    // A start() that failed halfway also ends up here, with whatever it had opened.
    if (!vanished)
        closeTerminal();
    closeFd(wakePipe[0]);
    closeFd(wakePipe[1]);
}

bool VirtualMeter::start(const QString &linkPath)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        error = systemError("posix_openpt");
        return false;
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
        error = systemError("ptsname_r");
        return false;
    }
    device = QString::fromLocal8Bit(name);
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        error = systemError("open slave");
        return false;
    }
    // Raw: no echo of the meter's own answers, no line editing, every byte as it is.
    cfmakeraw(&raw);
    // The non-blocking master lets writeAll() give up on a program that does not read; the
    // non-blocking pipe lets the drain loop in waitForInput() end once it is empty.
    if (tcsetattr(slave, TCSANOW, &raw) != 0 || fcntl(master, F_SETFL, O_NONBLOCK) != 0
        || pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = systemError("set up");
        return false;
    }
    if (!linkPath.isEmpty()) {
        const QByteArray path = QFile::encodeName(linkPath);
        // Only a symbolic link is replaced; an ordinary file at that path stays and makes
        // symlink() fail.
        if (QFileInfo(linkPath).isSymLink())
            ::unlink(path.constData());
        if (::symlink(name, path.constData()) != 0) {
            error = systemError("symlink");
            return false;
        }
        // Set only after success, so that closeTerminal() leaves the path alone when the link
        // could not be made.
        link = linkPath;
    }
    // Has to be set before the thread starts, which reads it without the mutex.
    startedNs = nowNs();
    loop = std::thread(&VirtualMeter::run, this);
    return true;
}

QString VirtualMeter::errorString() const { return error; }
QString VirtualMeter::devicePath() const { return device; }
QString VirtualMeter::portName() const { return link.isEmpty() ? device : link; }
bool VirtualMeter::hasVanished() const { return vanished; }

void VirtualMeter::vanish()
{
    // Without a loop nobody would set `vanished`, and the wait below would not end.
    if (!loop.joinable())
        return;
    std::unique_lock<std::mutex> lock(mutex);
    vanishRequested = true;
    changed.notify_all();
    wake();
    // The wait releases the mutex, which the loop needs in order to close the terminal.
    changed.wait(lock, [this] { return vanished.load(); });
}

QList<MeterRequest> VirtualMeter::requests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

int VirtualMeter::requestCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return log.size();
}

bool VirtualMeter::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return log.size() >= count; });
}

void VirtualMeter::wake()
{
    // A full pipe already wakes the poll, so the result of the write does not matter.
    if (wakePipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
}

void VirtualMeter::run()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopRequested)
                return;
            if (vanishRequested && !vanished)
                closeTerminal();
        }
        // Nothing is left to poll, whether vanish() or a scenario reply closed the terminal; only
        // a stop request ends this wait.
        if (vanished) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return stopRequested; });
            return;
        }
        // One answer per turn, so the flags above are looked at between answers. The endless wait
        // relies on wake() to be interrupted.
        if (!queue.isEmpty())
            serve(queue.takeFirst());
        else
            waitForInput(-1);
    }
}

// Takes in whatever arrives within the time. A timeout returns true as well, so pause() has to
// check its own deadline.
bool VirtualMeter::waitForInput(int timeoutMs)
{
    pollfd fds[2] = {{master, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR)
        return false;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        // Bytes left in the pipe would make every later poll return at once.
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (stopRequested || vanishRequested)
            return false;
    }
    if (fds[0].revents & POLLIN) {
        receive();
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        // Nobody on the other side; do not spin.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(10));
    }
    return true;
}

// The program asks again only while nothing has come back: the same request before a whole
// answer went out is a re-send (a set-clock request's time may have moved on meanwhile). The
// next request of a sampling run has the same bytes, but it goes out only after the answer
// before it came.
bool VirtualMeter::isResend(const QByteArray &request)
{
    // If answersSent was 3 when the last request came and is still 3, the same bytes are a
    // re-send; once it is 4, they are a new request.
    const bool resend = MeterResponder::sameRequest(request, lastReceived) && answersSent == answersSentBeforeLast;
    lastReceived = request;
    answersSentBeforeLast = answersSent;
    return resend;
}

// Logs every request as soon as it arrives, also while an answer is still going out, and
// queues it to be answered in turn; a meter that ignores requests while busy keeps only one.
void VirtualMeter::receive()
{
    char chunk[4096];
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n <= 0)
        return;
    pending.append(chunk, static_cast<int>(n));
    QByteArray request;
    // One read may bring several requests or part of one; an unfinished rest waits in `pending`
    // for the next read.
    while (MeterResponder::takeRequest(pending, &request)) {
        // `serving` covers the request run() has already taken off the queue; the queue check
        // covers a second request in the same read.
        const bool ignored = ignoreWhileBusy && (serving || !queue.isEmpty());
        const bool resend = isResend(request);
        {
            std::lock_guard<std::mutex> lock(mutex);
            MeterRequest entry;
            entry.ignored = ignored;
            entry.resend = resend;
            entry.number = log.size() + 1;
            entry.command = static_cast<quint8>(request.at(2));
            entry.bytes = request;
            entry.sumOk = MeterResponder::requestSumOk(request);
            entry.atMs = (nowNs() - startedNs) / 1000000;
            entry.wallMs = QDateTime::currentMSecsSinceEpoch();
            log.append(entry);
        }
        changed.notify_all();
        if (!ignored)
            queue.append({request, resend});
    }
}

// Wraps answer() so that the flag is cleared whichever way it returns.
void VirtualMeter::serve(const Queued &queued)
{
    serving = true;
    answer(queued);
    serving = false;
}

void VirtualMeter::answer(const Queued &queued)
{
    const MeterReply reply = responder->reply(queued.request, queued.resend);
    if (reply.delayMs > 0 && !pause(reply.delayMs))
        return;
    int offset = 0;
    // Sizes {3, 4} for a 10-byte reply send 3 bytes, pause, send 4, pause, and leave the last 3 to
    // the write after the loop. Without sizes that write sends everything.
    for (int size : reply.chunks) {
        if (offset >= reply.bytes.size())
            break;
        if (!writeAll(reply.bytes.mid(offset, size)))
            return;
        offset += size;
        if (offset < reply.bytes.size() && !pause(reply.pauseMs))
            return;
    }
    if (offset < reply.bytes.size() && !writeAll(reply.bytes.mid(offset)))
        return;
    // A silent reply does not count, so the program's repeat of that request is still recognised
    // as a re-send.
    if (!reply.bytes.isEmpty())
        ++answersSent;
    if (reply.vanish) {
        std::lock_guard<std::mutex> lock(mutex);
        closeTerminal();
    }
}

bool VirtualMeter::pause(int ms)
{
    const qint64 deadline = nowNs() + qint64(ms) * 1000000;
    for (;;) {
        // Rounded up: 0.4 ms left gives 1, where rounding down would give 0 and end the pause
        // early. Incoming requests cut a wait short, so the rest is computed anew each time.
        const qint64 left = (deadline - nowNs() + 999999) / 1000000;
        if (left <= 0)
            return true;
        if (!waitForInput(static_cast<int>(left)))
            return false;
    }
}

bool VirtualMeter::writeAll(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(master, data, static_cast<size_t>(left));
        // The terminal may take only part of the bytes; the loop goes on with the remainder.
        if (n > 0) {
            data += n;
            left -= n;
        } else if (n < 0 && errno == EAGAIN) {
            // The program is not reading; give it a moment, but do not hang on it.
            pollfd out = {master, POLLOUT, 0};
            if (::poll(&out, 1, 1000) <= 0)
                return false;
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

// Called with `mutex` held, or from the destructor after the loop has ended.
void VirtualMeter::closeTerminal()
{
    closeFd(slave);
    closeFd(master);
    // Checked again because something other than a link may be at that path by now.
    if (!link.isEmpty() && QFileInfo(link).isSymLink())
        ::unlink(QFile::encodeName(link).constData());
    vanished = true;
    changed.notify_all();
}
