// The report writers on the benchmark cells: 65,535 real-time samples or 10,000 XG-PON records
// of five entries. Prints the seconds spent in writeXlsx, the peak memory of the process and
// the memory it held before writing (the records themselves).

#include "benchdata.h"
#include "realtimexlsx.h"
#include "xgponxlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>

// The highest resident size so far, in KiB on Linux. It never falls, so it can be read after the
// writer has released its memory.
static long peakKib()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

static long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Read in one go, since files under /proc report a size of 0 and a loop on atEnd() could stop
    // at once.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // What follows the label is blanks, the number and a unit; trimming and splitting at the
        // space leaves the number.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Starts the caller's timer only when the samples are complete, so building them is not counted.
// Returns the writer's own result.
static bool writeSamples(const QString &dir, QElapsedTimer &timer)
{
    // In UTC no daylight-saving change can shift the sample times, and they equal those of the C
    // program.
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    QList<QDateTime> times;
    QList<OpmWaveValue> values;
    for (int k = 0; k < BENCH_SAMPLES; ++k) {
        times << start.addSecs(k);
        OpmWaveValue value;
        value.wavelength = QStringLiteral("1310");
        value.power = QString::asprintf("%.2f", benchSamplePower(k));
        value.powerUnit = QStringLiteral("dBm");
        value.frequency = QStringLiteral("270");
        values << value;
    }
    std::printf("before_kib %ld ", residentKib());
    timer.start();
    return RealTimeXlsx().writeXlsx(times, values, dir);
}

static bool writeRecords(const QString &dir, QElapsedTimer &timer)
{
    QList<PonOpmItemData> records;
    for (int i = 0; i < BENCH_RECORDS; ++i) {
        PonOpmItemData record;
        record.number = QString::number(i + 1);
        record.name = QStringLiteral("Record %1").arg(i + 1);
        record.time = QString::asprintf("2024-01-01 12:00:%02d", i % 60);
        for (int j = 0; j < BENCH_ENTRIES; ++j) {
            PonWaveValue wave;
            wave.wavelength = QString::fromLatin1(benchWavelengths[j]);
            // Value and unit are separate fields here, where the C program stores one joined text.
            // Record i = 1, entry j = 2 gets power "-1.20", linear power "250.000" and state 3.
            wave.power = QString::asprintf("%.2f", benchEntryPower(i, j));
            wave.powerUnit = QStringLiteral("dBm");
            wave.ref = QString::asprintf("%.2f", benchEntryRef(j));
            wave.linearPower = QString::asprintf("%.3f", benchEntryLinear(i, j));
            wave.linearUnit = QStringLiteral("uW");
            wave.state = benchEntryState(i, j);
            record.waves << wave;
        }
        records << record;
    }
    // Taken while the full list is in memory, so the figure covers the records but nothing the
    // writer allocates.
    std::printf("before_kib %ld ", residentKib());
    timer.start();
    return XGPonXlsx().writeXlsx(records, dir);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != "samples" && args[1] != "xgpon")) {
        std::fprintf(stderr, "usage: %s samples|xgpon OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    // Handed over unstarted: the chosen function starts it just before writing, and it is read
    // below once that function has returned.
    QElapsedTimer timer;
    const bool written = args[1] == "samples" ? writeSamples(args[2], timer) : writeRecords(args[2], timer);
    std::printf("seconds %.3f peak_kib %ld\n", timer.nsecsElapsed() / 1e9, peakKib());
    // Exit status 1 means the writer reported failure, 2 a wrong command line; the figures are
    // printed even after a failed write.
    return written ? 0 : 1;
}
