// fotavix_screenshot OUTPUT.png [LANGUAGE]
//
// Starts the virtual meter with the demo scenario, builds the main window under the given
// language (0 English, 1 Chinese; run it from a folder holding language/ and translations/),
// connects, imports the single-wave records and saves a picture of the window.
#include "configuration.h"
#include "mainwindow.h"
#include "meterscenario.h"
#include "startup.h"
#include "virtualmeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <functional>

namespace {

int fail(const QString &why)
{
    QTextStream(stderr) << "fotavix_screenshot: " << why << '\n';
    return 1;
}

// Runs the event loop until `done` holds or the time is up.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return fail(QStringLiteral("usage: fotavix_screenshot OUTPUT.png [LANGUAGE]"));
    const QString output = QString::fromLocal8Bit(argv[1]);
    const int language = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;

    QFile file(QStringLiteral(FOTAVIX_DEMO_SCENARIO));
    MeterScenario scenario;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !MeterScenario::fromJson(file.readAll(), &scenario, &error))
        return fail(QStringLiteral("cannot read the demo scenario: ") + error);
    QTemporaryDir links;
    VirtualMeter meter(scenario);
    if (!meter.start(links.filePath(QStringLiteral("meter"))))
        return fail(meter.errorString());
    qputenv("FOTAVIX_EXTRA_PORTS", meter.portName().toLocal8Bit());

    Startup::setUpApplication();
    Configuration::setLanguage(language, true);
    MainWindow window;
    window.resize(1100, 620);
    window.show();

    auto *connect = window.findChild<QPushButton *>(QStringLiteral("connectBtn"));
    auto *opm = window.findChild<QPushButton *>(QStringLiteral("opmBtn"));
    auto *download = window.findChild<QPushButton *>(QStringLiteral("downloadBtn"));
    connect->click();
    if (!waitFor([opm] { return opm->isEnabled(); }, 15000))
        return fail(QStringLiteral("the meter was not identified"));
    opm->click();
    download->click();
    if (!waitFor([download] { return !download->isChecked(); }, 60000))
        return fail(QStringLiteral("the import did not end"));
    // Let the clock label show the time of day.
    waitFor([] { return false; }, 1100);

    if (!window.grab().save(output))
        return fail(QStringLiteral("cannot write ") + output);
    QTextStream(stdout) << output << '\n';
    return 0;
}
