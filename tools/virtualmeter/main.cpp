// fotavix-virtualmeter: a meter on a pseudo-terminal, answering from a scenario file.
//
//   fotavix-virtualmeter [--link PATH] [--quiet] SCENARIO.json
//
// Prints the device path to open (and the link, when asked for one), then one line per request
// received, until interrupted or until the scenario makes the meter vanish.

#include "meterscenario.h"
#include "virtualmeter.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Written by the signal handler and polled by the loop in main; atomic because a signal can arrive
// between any two steps of that loop.
std::atomic<bool> interrupted{false};

// Sets the flag and nothing else, because printing or Qt calls are not async-signal-safe. The loop
// in main does the rest.
void onSignal(int) { interrupted = true; }

int usage()
{
    std::fprintf(stderr, "usage: fotavix-virtualmeter [--link PATH] [--quiet] SCENARIO.json\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QString linkPath;
    QString scenarioPath;
    bool quiet = false;
    // A --link that comes last has no value to take, so it falls through to the leading-dash test
    // and ends in usage(), as does a second scenario path.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--link") && i + 1 < argc)
            linkPath = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--quiet"))
            quiet = true;
        else if (arg.startsWith(QLatin1Char('-')) || !scenarioPath.isEmpty())
            return usage();
        else
            scenarioPath = arg;
    }
    if (scenarioPath.isEmpty())
        return usage();

    QFile file(scenarioPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(scenarioPath), qPrintable(file.errorString()));
        return 1;
    }
    MeterScenario scenario;
    QString error;
    if (!MeterScenario::fromJson(file.readAll(), &scenario, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(scenarioPath), qPrintable(error));
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    VirtualMeter meter(scenario);
    if (!meter.start(linkPath)) {
        std::fprintf(stderr, "cannot start the meter: %s\n", qPrintable(meter.errorString()));
        return 1;
    }
    std::printf("%s\n", qPrintable(meter.devicePath()));
    if (!linkPath.isEmpty())
        std::printf("link %s\n", qPrintable(linkPath));
    // Into a pipe stdout is fully buffered, so a program waiting to read the device path would
    // hang without this flush.
    std::fflush(stdout);

    int shown = 0;
    while (!interrupted && !meter.hasVanished()) {
        // Asks for one request more than was handled so far: after 3 lines it waits for a total of
        // 4.
        meter.waitForRequests(shown + 1, 200);
        const QList<MeterRequest> requests = meter.requests();
        for (; shown < requests.size(); ++shown) {
            // Quiet mode still advances `shown`; otherwise the next wait would ask for a request
            // that has already come.
            if (quiet)
                continue;
            const MeterRequest &r = requests.at(shown);
            std::printf("%8lld ms  request %d: %s%s\n", static_cast<long long>(r.atMs), r.number,
                        r.bytes.toHex(' ').constData(), r.sumOk ? "" : "  (bad sum)");
        }
        std::fflush(stdout);
    }
    // Both a vanished meter and an interrupt end with exit code 0; only this line tells them
    // apart.
    if (meter.hasVanished())
        std::printf("vanished\n");
    return 0;
}
