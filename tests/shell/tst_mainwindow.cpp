// The main window's connection and tabs, end to end through the serial worker against
// virtual meters on pseudo-terminals.
#include "devdatas.h"
#include "mainwindow.h"
#include "uart.h"
#include "uartworker.h"
#include "virtualmeter.h"
#include "workerthread.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Object names of the tab buttons, in tab order. The position ties a button to the page at the
// same index in pageNames and to its digit in enabledTabs() and checkedTabs(): "1100001" stands
// for opmBtn, multiWaveOpmBtn and chartBtn. Reordering either array changes what the expected
// strings in the tests mean.
const char tabNames[7][16] = {"opmBtn", "multiWaveOpmBtn", "partialOpmBtn", "ponOpmBtn",
                              "xgPonBtn", "fttxBtn", "chartBtn"};
const char pageNames[7][20] = {"opmTable", "multiWaveOpmTable", "PartialOpmWaveTable", "ponOpmTable",
                               "xGPonTable", "fttxTable", "chart"};

// The default type 5 with records gives the tab pattern "1100001", which the connection tests rely
// on. A test that needs a distinguishable second meter passes another type and mode.
MeterScenario meterScenario(const QString &model, int typeCode = 5, int mode = 1)
{
    MeterScenario s;
    s.identity.model = model;
    s.identity.typeCode = typeCode;
    s.identity.mode = mode;
    // Records are needed for more than the import tests: a type 5 meter without them would enable
    // just the chart tab, "0000001".
    s.recordSet(RecordKind::Opm).generated = 30;
    return s;
}

// Answers every modal dialog that opens while it lives: message boxes are confirmed and their
// texts kept; the Connect dialog gets `connectAnswer`.
class Modals : public QObject
{
public:
    // A modal dialog runs a nested event loop, and the timer keeps firing inside it. A click that
    // opens a dialog can therefore be made directly from a test: answer() closes the dialog from
    // within, and then the click returns.
    Modals()
    {
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [this] { answer(); });
        poll.start();
    }

    // Used for one Connect dialog and then cleared. While it is empty, a Connect dialog is left
    // open and unanswered, so it must be set before the click that may lead to one.
    std::function<void(QWidget *)> connectAnswer;
    QStringList messages;
    QStringList listedPorts;

private:
    void answer()
    {
        // Polled every 5 ms, so most ticks find no dialog, or one that is not visible yet, and
        // simply wait for the next tick.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (modal->inherits("ConnectDialog") && connectAnswer) {
            auto *ports = modal->findChild<QComboBox *>(QStringLiteral("portCombo"));
            // Holds the entries of the latest Connect dialog only, read before the answer can
            // change or close it.
            listedPorts.clear();
            for (int i = 0; i < ports->count(); ++i)
                listedPorts << ports->itemText(i);
            // The function is moved out of the member's way before it runs: clearing the member
            // from inside its own call would destroy the running closure, and a tick during a
            // nested event loop could otherwise start the same answer twice.
            const auto act = connectAnswer;
            connectAnswer = nullptr;
            act(modal);
        } else if (modal->inherits("MessageDialog")) {
            // The text is read before the click, because the click ends the dialog and its label
            // may be gone afterwards.
            messages << modal->findChild<QLabel *>(QStringLiteral("msgLabel"))->text();
            modal->findChild<QPushButton *>(QStringLiteral("yesBtn"))->click();
        }
    }

    // Held by value, so polling stops as soon as the Modals object leaves scope; dialogs opened
    // later are no longer answered.
    QTimer poll;
};

// Virtual meters, each reachable by a link in a temporary folder, and one main window.
class Rig
{
public:
    ~Rig()
    {
        // The worker outlives the window: leave it idle, without a port, for the next test or
        // the end of the process (a disconnect would leave the port's destruction pending in
        // the worker's thread, which may meet the serial state being torn down at the end).
        WorkerThread::releasePort();
        window.reset();
        // Lets the event loop deliver what is still queued after the window has gone, while the
        // virtual meters still exist at the other end of the ports.
        QTest::qWait(30);
        meters.clear();
    }

    // Starts a meter and publishes the port names of every meter added so far. Call it before the
    // click that scans. Returns null when the meter cannot start; otherwise the pointer belongs to
    // the rig and stays valid as further meters are added, since the vector moves only the owning
    // pointers.
    VirtualMeter *addMeter(const MeterScenario &scenario)
    {
        meters.emplace_back(new VirtualMeter(scenario));
        // The size is taken after the new meter went in, so the first link is "meter1" and the
        // second "meter2".
        const QString link = dir.filePath(QStringLiteral("meter%1").arg(meters.size()));
        if (!meters.back()->start(link))
            return nullptr;
        QStringList links;
        for (const auto &m : meters)
            links << m->portName();
        // The variable is rewritten as a whole, colon-separated in order of addition. It belongs
        // to the process and outlives the rig, so a test that scans has to set it for itself.
        qputenv("FOTAVIX_EXTRA_PORTS", links.join(QLatin1Char(':')).toLocal8Bit());
        return meters.back().get();
    }

    // If a window were still open, it would be deleted only after the new one had been built. A
    // test that reopens therefore resets the old one first.
    MainWindow *openWindow()
    {
        window.reset(new MainWindow);
        window->show();
        return window.get();
    }

    // The lookups need an open window and a name that exists in it; findChild gives null
    // otherwise, and the helpers here use the result directly.
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(QLatin1String(name)); }
    QLabel *label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name)); }
    // Tabs count from 1 to 7 here, while the array counts from 0: page(1) is opmTable and page(7)
    // is chart.
    QWidget *page(int tab) const { return window->findChild<QWidget *>(QLatin1String(pageNames[tab - 1])); }

    // "1" for each enabled tab button, in tab order.
    QString enabledTabs() const
    {
        QString s;
        for (const char *name : tabNames)
            s += button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // The same digit order as enabledTabs(), for the checked state. "0100000" means that
    // multiWaveOpmBtn is the chosen tab, and seven zeros that none is.
    QString checkedTabs() const
    {
        QString s;
        for (const char *name : tabNames)
            s += button(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // Requires the whole state at once, so a window that resets only its label or only its tabs
    // does not pass. The style sheet is matched by image name; "connect_button_connected" is not
    // contained in "connect_button_unconnected", so the two states cannot be confused. The caption
    // is compared in English.
    bool showsUnconnected() const
    {
        return label("deviceLabel")->text() == QLatin1String("No connection")
               && button("connectBtn")->styleSheet().contains(QLatin1String("connect_button_unconnected"))
               && button("connectBtn")->isEnabled() && enabledTabs() == QLatin1String("0000000")
               && checkedTabs() == QLatin1String("0000000");
    }

    // Start from the unconnected state, since the same button disconnects when a meter is
    // connected. The label then still reads "No connection", so the wait cannot succeed on an old
    // model name. Events are processed meanwhile, and false is returned after 15 seconds.
    bool connectTo(const QString &model)
    {
        button("connectBtn")->click();
        return QTest::qWaitFor([&] { return label("deviceLabel")->text() == model; }, 15000);
    }

    // Declared first and so destroyed last: the folder with the links is still there while the
    // meters and the window go.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<VirtualMeter>> meters;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// Each test builds its own rig, but UartWorker and DevDatas are single instances shared by the
// whole process. What one test leaves in them is what the next one meets, which is why the rig
// releases the port on its way out.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void startsUnconnectedWithNoPage();
    void connectsAndDisconnects();
    void enablesTabsByDeviceType_data();
    void enablesTabsByDeviceType();
    void newIdentificationUnchecksTabsTheMeterLacks();
    void severalMetersAskForThePort_data();
    void severalMetersAskForThePort();
    void noMeterReportsTheFailure();
    void unpluggedMeterReturnsToUnconnected();
    void tabSwitchRefusedWhileImporting_data();
    void tabSwitchRefusedWhileImporting();
    void closingWithARequestOutstanding_data();
    void closingWithARequestOutstanding();
};

void MainWindowTest::startsUnconnectedWithNoPage()
{
    Rig rig;
    MainWindow *w = rig.openWindow();
    QVERIFY(rig.showsUnconnected());
    for (int tab = 1; tab <= 7; ++tab)
        QVERIFY(!rig.page(tab)->isVisible());
    for (const char *name : {"downloadBtn", "saveBtn", "realTimeParamWidget", "progressBar", "timerLabel"})
        QVERIFY2(!w->findChild<QWidget *>(QLatin1String(name))->isVisible(), name);
    QCOMPARE(rig.button("fttxBtn")->text(), QStringLiteral("FTTx"));
    QCOMPARE(w->minimumSize(), QSize(640, 480));
    // The clock label takes the time of day within a second or so.
    QTRY_VERIFY_WITH_TIMEOUT(rig.label("dateTimeLabel")->text() != QLatin1String("2020/8/17 13:20"), 3000);
}

void MainWindowTest::connectsAndDisconnects()
{
    Rig rig;
    VirtualMeter *meter = rig.addMeter(meterScenario(QStringLiteral("Meter One")));
    QVERIFY(meter);
    rig.openWindow();

    rig.button("connectBtn")->click();
    // Connecting: the button waits for the outcome.
    QVERIFY(!rig.button("connectBtn")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(rig.label("deviceLabel")->text(), QStringLiteral("Meter One"), 15000);
    QVERIFY(rig.button("connectBtn")->isEnabled());
    QVERIFY(rig.button("connectBtn")->styleSheet().contains(QLatin1String("connect_button_connected")));
    // Type 5 with records: OPM, MultiWave and chart.
    QCOMPARE(rig.enabledTabs(), QStringLiteral("1100001"));
    QVERIFY(UartWorker::instance()->isConnected());

    rig.button("opmBtn")->click();
    QVERIFY(rig.page(1)->isVisible());
    QVERIFY(rig.window->findChild<QWidget *>(QStringLiteral("downloadBtn"))->isVisible());

    // Disconnecting returns to the unconnected state before the click returns; the page stays.
    rig.button("connectBtn")->click();
    QVERIFY(rig.showsUnconnected());
    QVERIFY(!UartWorker::instance()->isConnected());
    QVERIFY(rig.page(1)->isVisible());
    QVERIFY(!rig.window->findChild<QWidget *>(QStringLiteral("downloadBtn"))->isVisible());

    // The port was released: the same meter connects again.
    const int before = meter->requestCount();
    QVERIFY(rig.connectTo(QStringLiteral("Meter One")));
    // More requests prove that the second connection talked to the meter again and did not just
    // bring back the earlier identification.
    QVERIFY(meter->requestCount() > before);
    // A new connection hides the page of the old one until a tab is chosen.
    QVERIFY(!rig.page(1)->isVisible());
}

void MainWindowTest::enablesTabsByDeviceType_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<int>("opmMode");
    QTest::addColumn<bool>("hasRecords");
    QTest::addColumn<QString>("enabled"); // OPM, MultiWave, PartialWave, PON, XG-PON, FTTx, chart

    // In these rows, mode 1 adds the OPM and chart tabs for types 1 to 3 but only the chart for
    // type 4: "0001010" becomes "0001011". Types 5 and 9 give the same tabs in both modes.
    QTest::newRow("1, mode 0") << 1 << 0 << true << "0001000";
    QTest::newRow("1, mode 1") << 1 << 1 << true << "1001001";
    QTest::newRow("2, mode 0") << 2 << 0 << true << "0001000";
    QTest::newRow("2, mode 1") << 2 << 1 << true << "1001001";
    QTest::newRow("3, mode 0") << 3 << 0 << true << "0000100";
    QTest::newRow("3, mode 1") << 3 << 1 << true << "1000101";
    QTest::newRow("4, mode 0") << 4 << 0 << true << "0001010";
    QTest::newRow("4, mode 1") << 4 << 1 << true << "0001011";
    QTest::newRow("5, mode 0") << 5 << 0 << true << "1100001";
    QTest::newRow("5, mode 1") << 5 << 1 << true << "1100001";
    QTest::newRow("6, mode 0") << 6 << 0 << true << "1000001";
    QTest::newRow("7, mode 1") << 7 << 1 << true << "1000001";
    QTest::newRow("8, mode 0") << 8 << 0 << true << "1000001";
    QTest::newRow("9, mode 0") << 9 << 0 << true << "0010000";
    QTest::newRow("9, mode 1") << 9 << 1 << true << "0010000";
    // Type 12 enables no record tab in either mode. In mode 0 even the chart stays disabled while
    // the meter has records.
    QTest::newRow("12, mode 0") << 12 << 0 << true << "0000000";
    QTest::newRow("12, mode 1") << 12 << 1 << true << "0000001";
    // Without records, only the chart remains, whatever the type or mode in these rows.
    QTest::newRow("5, no records") << 5 << 1 << false << "0000001";
    QTest::newRow("9, no records") << 9 << 0 << false << "0000001";
    QTest::newRow("12, mode 0, no records") << 12 << 0 << false << "0000001";
}

// Needs no meter: the shared identification is filled by hand and the slot called directly, which
// covers type codes without a full exchange for each.
void MainWindowTest::enablesTabsByDeviceType()
{
    QFETCH(int, typeCode);
    QFETCH(int, opmMode);
    QFETCH(bool, hasRecords);

    Rig rig;
    MainWindow *w = rig.openWindow();
    // The identification as the worker leaves it before it reports the connection.
    DevDatas *dev = DevDatas::instance();
    dev->typeCode = typeCode;
    dev->opmMode = opmMode;
    dev->hasRecords = hasRecords;
    dev->devType = QStringLiteral("Type %1").arg(typeCode);
    // The window lives in this thread, so the slot runs before invokeMethod returns and the tabs
    // can be checked at once. A false result means that no slot matched the name and argument
    // type.
    QVERIFY(QMetaObject::invokeMethod(w, "devInited", Q_ARG(Uart::PortInitState, Uart::Connected)));

    QTEST(rig.enabledTabs(), "enabled");
    QCOMPARE(rig.checkedTabs(), QStringLiteral("0000000"));
    QCOMPARE(rig.label("deviceLabel")->text(), dev->devType);
    QVERIFY(rig.button("connectBtn")->styleSheet().contains(QLatin1String("connect_button_connected")));
    for (int tab = 1; tab <= 7; ++tab)
        QVERIFY(!rig.page(tab)->isVisible());
}

void MainWindowTest::newIdentificationUnchecksTabsTheMeterLacks()
{
    Rig rig;
    QVERIFY(rig.addMeter(meterScenario(QStringLiteral("Meter One")))); // type 5
    MainWindow *w = rig.openWindow();
    QVERIFY(rig.connectTo(QStringLiteral("Meter One")));
    rig.button("multiWaveOpmBtn")->click();
    QCOMPARE(rig.checkedTabs(), QStringLiteral("0100000"));

    DevDatas *dev = DevDatas::instance();
    // Only the type changes; mode and records stay as the meter reported them. The tabs go from
    // "1100001" to "0010000", so the checked MultiWave tab is no longer on offer.
    dev->typeCode = 9;
    QVERIFY(QMetaObject::invokeMethod(w, "ReconnectRelsult", Q_ARG(Uart::PortInitState, Uart::Connected)));
    QCOMPARE(rig.enabledTabs(), QStringLiteral("0010000"));
    QCOMPARE(rig.checkedTabs(), QStringLiteral("0000000"));
}

// Q_DECLARE_METATYPE lets these values travel through a test data column and be fetched again.
enum class PortChoice { OkSecond, Escape, TitleBar };
Q_DECLARE_METATYPE(PortChoice)

void MainWindowTest::severalMetersAskForThePort_data()
{
    QTest::addColumn<PortChoice>("choice");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("OK on the second port") << PortChoice::OkSecond << "Meter Two" << QStringList();
    // Esc leaves no port chosen, so the opening by name finds none.
    QTest::newRow("Esc") << PortChoice::Escape << "No connection" << QStringList{"Failed to connect device"};
    // Unlike Esc, closing from the title bar asks for no opening at all, so no failure message
    // follows.
    QTest::newRow("title bar") << PortChoice::TitleBar << "No connection" << QStringList();
}

void MainWindowTest::severalMetersAskForThePort()
{
    QFETCH(PortChoice, choice);

    Rig rig;
    VirtualMeter *one = rig.addMeter(meterScenario(QStringLiteral("Meter One")));
    // Type 6 in mode 0 enables "1000001", while the first meter would give "1100001", so the tabs
    // also show which meter was connected.
    VirtualMeter *two = rig.addMeter(meterScenario(QStringLiteral("Meter Two"), 6, 0));
    QVERIFY(one && two);
    MainWindow *w = rig.openWindow();
    // The connect button as the window asks for the chosen port: it stays disabled until the
    // opening by name has been answered.
    QList<bool> connectEnabledAtOpening;
    QObject::connect(w, &MainWindow::reinitDev, w,
                     [&] { connectEnabledAtOpening << rig.button("connectBtn")->isEnabled(); });
    Modals modals;
    bool answered = false;
    int askedOne = -1;
    int askedTwo = -1;
    modals.connectAnswer = [&](QWidget *dialog) {
        answered = true;
        // Counted before the answer: the opening of the chosen port starts with it.
        askedOne = one->requestCount();
        askedTwo = two->requestCount();
        switch (choice) {
        case PortChoice::OkSecond:
            dialog->findChild<QComboBox *>(QStringLiteral("portCombo"))->setCurrentIndex(1);
            dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
            break;
        case PortChoice::Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case PortChoice::TitleBar:
            dialog->findChild<QPushButton *>(QStringLiteral("closeBtn"))->click();
            break;
        }
    };

    rig.button("connectBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
    QCOMPARE(modals.listedPorts, (QStringList{one->portName(), two->portName()}));

    QFETCH(QString, device);
    QFETCH(QStringList, messages);
    if (choice == PortChoice::OkSecond) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.label("deviceLabel")->text(), device, 15000);
        QCOMPARE(rig.enabledTabs(), QStringLiteral("1000001"));
        // The first meter received nothing after the choice, so only the chosen port was opened.
        QCOMPARE(one->requestCount(), askedOne);
        QVERIFY(two->requestCount() > askedTwo);
        QVERIFY(rig.button("connectBtn")->isEnabled());
    } else {
        // An empty list would match immediately, so a message arriving late would go unnoticed
        // without this pause.
        if (messages.isEmpty())
            QTest::qWait(300); // nothing is to come
        QTRY_COMPARE_WITH_TIMEOUT(modals.messages, messages, 15000);
        QVERIFY(rig.showsUnconnected());
        QCOMPARE(one->requestCount(), askedOne);
        QCOMPARE(two->requestCount(), askedTwo);
    }
    QCOMPARE(modals.messages, messages);
    // Exactly one opening by name, with the button disabled, for OK and Esc; none for the title
    // bar.
    QCOMPARE(connectEnabledAtOpening, choice == PortChoice::TitleBar ? QList<bool>() : QList<bool>{false});
}

void MainWindowTest::noMeterReportsTheFailure()
{
    Rig rig;
    // Replaces the port list left by an earlier test, whose meters no longer exist.
    qputenv("FOTAVIX_EXTRA_PORTS", rig.dir.filePath(QStringLiteral("nothing-here")).toLocal8Bit());
    rig.openWindow();
    Modals modals;
    rig.button("connectBtn")->click();
    QTRY_COMPARE_WITH_TIMEOUT(modals.messages, QStringList{QStringLiteral("Failed to connect device")}, 15000);
    QVERIFY(rig.showsUnconnected());

    // Nothing is left half-connected: the next click scans again.
    rig.button("connectBtn")->click();
    QTRY_COMPARE_WITH_TIMEOUT(modals.messages.size(), 2, 15000);
}

void MainWindowTest::unpluggedMeterReturnsToUnconnected()
{
    Rig rig;
    VirtualMeter *meter = rig.addMeter(meterScenario(QStringLiteral("Meter One")));
    QVERIFY(meter);
    rig.openWindow();
    QVERIFY(rig.connectTo(QStringLiteral("Meter One")));
    rig.button("chartBtn")->click();

    // At one check every 120 ms, the 1000 ms limit below leaves room for about eight checks.
    meter->vanish();
    // The watchdog checks every 120 ms.
    QTRY_VERIFY_WITH_TIMEOUT(rig.showsUnconnected(), 1000);
    QVERIFY(!UartWorker::instance()->isConnected());
    QVERIFY(!rig.window->findChild<QWidget *>(QStringLiteral("realTimeParamWidget"))->isVisible());
}

void MainWindowTest::tabSwitchRefusedWhileImporting_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("MultiWave OPM") << "multiWaveOpmBtn";
    QTest::newRow("Real-time curve") << "chartBtn";
}

void MainWindowTest::tabSwitchRefusedWhileImporting()
{
    QFETCH(QString, clicked);

    MeterScenario scenario = meterScenario(QStringLiteral("Meter One"));
    MeterFault slowRecord;
    slowRecord.record = 1;
    slowRecord.command = recordCommand(RecordKind::Opm);
    // Holds back one record's reply so that the import is surely still running when the tab and
    // connect buttons are clicked.
    slowRecord.delayMs = 400;
    scenario.faults << slowRecord;

    Rig rig;
    QVERIFY(rig.addMeter(scenario));
    rig.openWindow();
    QVERIFY(rig.connectTo(QStringLiteral("Meter One")));
    rig.button("opmBtn")->click();
    rig.button("downloadBtn")->click();
    QVERIFY(rig.button("downloadBtn")->isChecked());

    Modals modals;
    // The click returns only once the refusal message has been confirmed, so the checks that
    // follow need no waiting.
    rig.button(qPrintable(clicked))->click();
    QCOMPARE(modals.messages, QStringList{QStringLiteral("Can not switch tab when it's importing datas")});
    QCOMPARE(rig.checkedTabs(), QStringLiteral("1000000"));
    QVERIFY(rig.page(1)->isVisible());
    QVERIFY(!rig.page(2)->isVisible() && !rig.page(7)->isVisible());

    // The connect button is ignored while importing.
    rig.button("connectBtn")->click();
    // An accepted click would have disconnected before returning and the label would already read
    // "No connection".
    QCOMPARE(rig.label("deviceLabel")->text(), QStringLiteral("Meter One"));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.button("downloadBtn")->isChecked(), 20000); // all records in
}

void MainWindowTest::closingWithARequestOutstanding_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("record");
    // The scan's device-type request and the three identification requests come first, so
    // the import's count request is the fifth.
    QTest::newRow("record count") << 5 << -1;
    // A row selects its slow reply either by request number or by record; the other column holds 0
    // or -1.
    QTest::newRow("first record") << 0 << 1;
}

void MainWindowTest::closingWithARequestOutstanding()
{
    QFETCH(int, request);
    QFETCH(int, record);

    MeterScenario scenario = meterScenario(QStringLiteral("Meter One"));
    MeterFault slow;
    slow.request = request;
    slow.record = record;
    slow.command = record >= 0 ? recordCommand(RecordKind::Opm) : -1;
    slow.delayMs = 300;
    scenario.faults << slow;

    Rig rig;
    VirtualMeter *meter = rig.addMeter(scenario);
    QVERIFY(meter);
    rig.openWindow();
    QVERIFY(rig.connectTo(QStringLiteral("Meter One")));
    rig.button("opmBtn")->click();
    const int identified = meter->requestCount();
    rig.button("downloadBtn")->click();
    // With 4 requests made while connecting, the count request brings the total to 5 and the first
    // record's request to 6.
    const int awaited = record >= 0 ? identified + 2 : identified + 1;
    QTRY_VERIFY_WITH_TIMEOUT(meter->requestCount() >= awaited, 5000);
    // Short against the 300 ms delay, so the reply is still due when the window is closed.
    QTest::qWait(20);

    // The window goes while the worker still holds the frame of that request; the worker
    // finishes the exchange with it and then frees it (AddressSanitizer watches this).
    UartWorker::instance()->releasePort(false);
    rig.window.reset();
    // Twice the reply delay, so the late answer arrives and is dealt with while no window exists.
    QTest::qWait(600);

    // The worker is still in service for the next window.
    rig.openWindow();
    QVERIFY(rig.connectTo(QStringLiteral("Meter One")));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
