#pragma once

// A main window driven against a virtual meter on a pseudo-terminal, with every modal dialog
// answered from the test.

#include "chartform.h"
#include "frame.h"
#include "mainwindow.h"
#include "messagedialog.h"
#include "savefolder.h"
#include "uartworker.h"
#include "virtualmeter.h"
#include "workerthread.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The window's inner state, which the widgets do not show.
class ShellFlowProbe
{
public:
    explicit ShellFlowProbe(MainWindow *window) : w(window) {}

    bool busy() const { return w->busy; }
    bool unsaved() const { return w->unsaved; }
    int currentTab() const { return w->currentTab; }
    int outstanding() const { return w->outstanding.size(); }
    int retryCount() const { return w->retryCount; }
    unsigned elapsedMs() const { return w->elapsedMs; }
    unsigned sampleIntervalMs() const { return w->sampleIntervalMs; }
    bool hasSyncFrame() const { return w->syncFrame != nullptr; }
    bool sampleTimerActive() const { return w->sampleTimer.isActive(); }

    // Time is driven by the test: the real 500 ms tick is stopped, tick() stands in for it.
    void stopTicks() { w->sampleTimer.stop(); }
    void tick() { w->downloadRealTimeOpmValueTimes(); }
    void saveSlot() { w->on_saveBtn_clicked(); }
    void syncDateTime() { w->syncDateTime(); }

private:
    MainWindow *w;
};

// Answers the modal dialogs that open while the test runs. Information boxes are confirmed and
// their texts kept; any other modal dialog goes to the next planned answer, or is refused
// (No, Esc) and noted as unexpected.
class ModalAnswerer : public QObject
{
public:
    // Returns false to be asked again on the next poll (the answer waits for a condition).
    using Plan = std::function<bool(QWidget *dialog)>;

    ModalAnswerer()
    {
        poll.setInterval(5);
        // Answered from a posted call, not from the timer's own slot: a timer does not fire
        // again while its slot runs, and an answer may open the next dialog in a nested loop.
        QObject::connect(&poll, &QTimer::timeout, this, [this] {
            QMetaObject::invokeMethod(this, [this] { answer(); }, Qt::QueuedConnection);
        });
        poll.start();
    }

    void plan(const Plan &p) { plans.append(p); }
    bool allPlansUsed() const { return plans.isEmpty(); }

    static bool isInformation(QWidget *dialog)
    {
        auto *no = dialog->findChild<QPushButton *>(QStringLiteral("noBtn"));
        return dialog->inherits("MessageDialog") && no && !no->isVisibleTo(dialog);
    }
    static QString text(QWidget *dialog)
    {
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("msgLabel"));
        return label ? label->text() : QString();
    }
    static void click(QWidget *dialog, const char *button)
    {
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    }

    // Plans for message-box questions.
    static Plan answer(const char *button, bool tick = false)
    {
        return [button, tick](QWidget *dialog) {
            if (tick)
                dialog->findChild<QRadioButton *>(QStringLiteral("CheckedButton"))->click();
            click(dialog, button);
            return true;
        };
    }

    QStringList informations;
    QStringList questions;
    QStringList unexpected;

private:
    void answer()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog->inherits("MenuWidget"))
            return;
        if (isInformation(dialog)) {
            informations << text(dialog);
            click(dialog, "yesBtn");
            return;
        }
        if (plans.isEmpty()) {
            unexpected << (dialog->metaObject()->className() + QStringLiteral(": ") + text(dialog));
            if (dialog->findChild<QPushButton *>(QStringLiteral("noBtn")))
                click(dialog, "noBtn");
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // Off the list while it runs: answering may open the next dialog in a nested loop.
        const Plan next = plans.takeFirst();
        const QString asked = dialog->inherits("MessageDialog") ? text(dialog) : QString();
        if (next(dialog)) {
            if (!asked.isEmpty())
                questions << asked;
        } else {
            plans.prepend(next);
        }
    }

    QTimer poll;
    QList<Plan> plans;
};

// A Set-time entry for the next custom sampling interval or time.
inline ModalAnswerer::Plan setTime(int hours, int minutes, int seconds)
{
    return [=](QWidget *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("hourSpinBox"))->setValue(hours);
        dialog->findChild<QSpinBox *>(QStringLiteral("minSpinBox"))->setValue(minutes);
        dialog->findChild<QSpinBox *>(QStringLiteral("secSpinBox"))->setValue(seconds);
        ModalAnswerer::click(dialog, "okBtn");
        return true;
    };
}

// One meter, one window, and what the test needs to drive them.
class FlowRig
{
public:
    explicit FlowRig(const MeterScenario &scenario) : meter(scenario) {}

    ~FlowRig()
    {
        // The worker outlives every window: leave it without a port for the next one.
        WorkerThread::releasePort();
        window.reset();
        SaveFolder::chooser = nullptr;
    }

    bool start()
    {
        if (!dir.isValid() || !meter.start(dir.filePath(QStringLiteral("meter"))))
            return false;
        qputenv("FOTAVIX_EXTRA_PORTS", meter.portName().toLocal8Bit());
        window.reset(new MainWindow);
        window->show();
        probe.reset(new ShellFlowProbe(window.get()));
        return true;
    }

    // Connects and identifies the meter; true once the window shows its model.
    bool connectMeter(const QString &model)
    {
        button("connectBtn")->click();
        return QTest::qWaitFor([&] { return label("deviceLabel")->text() == model; }, 10000);
    }

    // Connects, opens the tab and marks the request log, so that requests() holds only what
    // the test itself caused.
    bool open(const QString &model, const char *tabButton)
    {
        if (!connectMeter(model))
            return false;
        button(tabButton)->click();
        mark = meter.requestCount();
        return button(tabButton)->isChecked();
    }

    // Requests since open(), optionally of one command only.
    QList<MeterRequest> requests(int command = -1) const
    {
        QList<MeterRequest> out;
        const QList<MeterRequest> all = meter.requests();
        for (int i = mark; i < all.size(); ++i) {
            if (command < 0 || all.at(i).command == command)
                out << all.at(i);
        }
        return out;
    }

    // Record indexes asked for since open(), in order.
    QList<int> recordIndexes(int command) const
    {
        QList<int> out;
        for (const MeterRequest &r : requests(command))
            out << ((quint8(r.bytes.at(4)) << 8) | quint8(r.bytes.at(5)));
        return out;
    }

    // Waits until every request has been answered and nothing more is asked for a while.
    bool settle(int quietMs = 150, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        int seen = -1;
        QElapsedTimer quiet;
        while (timer.elapsed() < timeoutMs) {
            const int now = meter.requestCount();
            if (now != seen || probe->outstanding() != 0) {
                seen = now;
                quiet.restart();
            } else if (quiet.elapsed() >= quietMs) {
                return true;
            }
            QTest::qWait(5);
        }
        return false;
    }

    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(QLatin1String(name)); }
    QLabel *label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name)); }
    QComboBox *combo(const char *name) const { return window->findChild<QComboBox *>(QLatin1String(name)); }
    QProgressBar *progress() const { return window->findChild<QProgressBar *>(QStringLiteral("progressBar")); }
    ChartForm *chart() const { return window->findChild<ChartForm *>(QStringLiteral("chart")); }
    QPushButton *chartButton(const char *name) const { return chart()->findChild<QPushButton *>(QLatin1String(name)); }
    template <typename View>
    View *view(const char *name) const { return window->findChild<View *>(QLatin1String(name)); }

    QTemporaryDir dir;
    VirtualMeter meter;
    ModalAnswerer modals;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ShellFlowProbe> probe;
    int mark = 0;
};

// Presses play (start or resume) and takes the clock over from the 500 ms timer.
inline void play(FlowRig &rig)
{
    rig.chartButton("playBtn")->click();
    rig.probe->stopTicks();
}

// One tick, once the sample before it has been answered and taken.
inline bool tickAnswered(FlowRig &rig)
{
    if (!QTest::qWaitFor([&] { return rig.probe->outstanding() == 0; }, 5000))
        return false;
    QCoreApplication::processEvents();
    rig.probe->tick();
    return true;
}

// Runs the chosen interval and time ("60s" over "1m" keeps it short: samples at 0 s and 60 s)
// to the end of the run.
inline bool finishShortRun(FlowRig &rig)
{
    play(rig);
    for (int tick = 1; tick <= 121; ++tick) {
        if (!tickAnswered(rig))
            return false;
    }
    return rig.settle() && !rig.probe->busy();
}
