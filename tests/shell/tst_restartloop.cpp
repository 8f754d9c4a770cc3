// The restart loop: an event loop that ends with 1 (a language restart) rebuilds the main
// window under freshly loaded translators; one that ends with 0 ends the loop.
#include "configuration.h"
#include "mainwindow.h"
#include "startup.h"
#include "uartworker.h"
#include "virtualmeter.h"
#include "workerthread.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

MainWindow *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(w); window && window->isVisible())
            return window;
    }
    return nullptr;
}

QString deviceText(MainWindow *w)
{
    return w->findChild<QLabel *>(QStringLiteral("deviceLabel"))->text();
}

} // namespace

class RestartLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void languageRestartBuildsAFreshWindow();
};

void RestartLoopTest::languageRestartBuildsAFreshWindow()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir::setCurrent(QStringLiteral(FOTAVIX_BUILD_ROOT))); // ./language, ./translations

    QTemporaryDir dir;
    MeterScenario scenario;
    scenario.identity.model = QStringLiteral("Meter One");
    VirtualMeter meter(scenario);
    QVERIFY(meter.start(dir.filePath(QStringLiteral("meter"))));
    qputenv("FOTAVIX_EXTRA_PORTS", meter.portName().toLocal8Bit());

    Configuration::setLanguage(0, false);
    UartWorker *const worker = UartWorker::instance();

    // Steps through the passes from inside their event loops.
    QList<QPointer<MainWindow>> windows;
    QStringList seen;
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, [&] {
        MainWindow *w = shownWindow();
        if (!w)
            return;
        if (windows.isEmpty() || windows.last() != w) {
            windows << w;
            seen << deviceText(w);
            w->findChild<QPushButton *>(QStringLiteral("connectBtn"))->click();
            return;
        }
        if (deviceText(w) != QLatin1String("Meter One"))
            return; // still connecting
        if (windows.size() == 1) {
            // What the Language dialog does on a confirmed restart.
            Configuration::setLanguage(1, true);
            worker->releasePort(false);
            QCoreApplication::exit(1);
        } else {
            QCoreApplication::exit(0);
        }
    });
    driver.start();

    QCOMPARE(Startup::runRestartLoop(), 0);

    QCOMPARE(windows.size(), 2);
    QVERIFY(windows.first().isNull()); // the first window is gone with its pass
    QCOMPARE(worker, UartWorker::instance());
    // The second window came up unconnected, in Chinese, and could connect to the meter the
    // first one had released.
    QCOMPARE(seen.first(), QStringLiteral("No connection"));
    QCOMPARE(seen.last(), QCoreApplication::translate("MainWindow", "No connection"));
    QVERIFY(seen.last() != seen.first());

    // Leave the worker without a port and wait for it: the process may end right after, and a
    // release still running in the worker's thread would meet the serial state being torn down.
    WorkerThread::releasePort();
    Configuration::setLanguage(0, true);
}

QTEST_MAIN(RestartLoopTest)
#include "tst_restartloop.moc"
