#pragma once

// A serial port with something behind it that is not a meter: a pseudo-terminal whose far end
// either answers whatever it is sent with random bytes, or chatters text lines all the time
// without being asked (as a GPS receiver or a modem would). The noise is seeded, and no answer
// begins with the meter's start byte, so the program can never take it for a meter's answer.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class NoisePort
{
public:
    enum Kind { AnswersNoise, Chatters };

    NoisePort(Kind kind, quint32 seed) : kind(kind), random(seed) {}

    ~NoisePort()
    {
        stop = true;
        if (loop.joinable())
            loop.join();
        if (!link.isEmpty())
            QFile::remove(link);
        for (int fd : {master, slave}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    NoisePort(const NoisePort &) = delete;
    NoisePort &operator=(const NoisePort &) = delete;

    // Opens the pseudo-terminal and links linkPath to it.
    bool start(const QString &linkPath)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128];
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0)
            return false;
        // Held open, so that the far end never sees a hang-up between the program's openings.
        slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        if (slave < 0 || tcgetattr(slave, &raw) != 0)
            return false;
        cfmakeraw(&raw);
        if (tcsetattr(slave, TCSANOW, &raw) != 0 || fcntl(master, F_SETFL, O_NONBLOCK) != 0)
            return false;
        if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0)
            return false;
        link = linkPath;
        loop = std::thread([this] { run(); });
        return true;
    }

    QString portName() const { return link; }
    // Bytes the program has sent so far.
    int received() const { return receivedBytes; }

private:
    void run()
    {
        static const char *const lines[] = {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
                                            "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
                                            "RING\r\n", "OK\r\n"};
        int line = 0;
        while (!stop) {
            pollfd fd{master, POLLIN, 0};
            const int ready = ::poll(&fd, 1, 10);
            if (ready > 0 && (fd.revents & POLLIN)) {
                char buffer[256];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) {
                    receivedBytes += int(n);
                    if (kind == AnswersNoise)
                        write(noise());
                }
            }
            if (kind == Chatters)
                write(QByteArray(lines[line++ % 4]));
        }
    }

    QByteArray noise()
    {
        QByteArray bytes;
        const int size = 1 + int(random.bounded(40));
        for (int i = 0; i < size; ++i)
            bytes.append(char(random.bounded(256)));
        if (bytes.at(0) == 0x3F) // the start byte of a meter's answer
            bytes[0] = 0x40;
        return bytes;
    }

    void write(const QByteArray &bytes)
    {
        const ssize_t n = ::write(master, bytes.constData(), size_t(bytes.size()));
        Q_UNUSED(n); // nobody reading: the bytes may be dropped, as on a real line
    }

    const Kind kind;
    QRandomGenerator random;
    QString link;
    int master = -1;
    int slave = -1;
    std::thread loop;
    std::atomic<bool> stop{false};
    std::atomic<int> receivedBytes{0};
};
