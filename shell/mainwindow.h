#pragma once

#include "parseresult.h"
#include "uart.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QQueue>
#include <QTimer>

namespace Ui {
class MainWindow;
}

class DevDatas;
class Frame;
class QPushButton;
class UartWorker;
class ValueCountFrame;

// The program's one window: connects to the meter through the serial worker, enables the
// tabs of the identified device type, and drives the record views and the chart.
//
// The slots are spread over several files by concern: mainwindow.cpp (construction,
// connection, tabs), mainwindow_import.cpp, mainwindow_sampling.cpp, mainwindow_clock.cpp and
// mainwindow_save.cpp.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

signals:
    void connectDev();
    void reinitDev();
    void reconnectDev();
    void request(QByteArray bytes, Frame *frame);
    void setMeterClock(Frame *frame);

private slots:
    // Connection and tabs.
    void devInited(Uart::PortInitState state);
    void ReconnectRelsult(Uart::PortInitState status);
    void uartClosed();
    void closeConnect();
    void on_connectBtn_clicked();
    void on_opmBtn_clicked();
    void on_multiWaveOpmBtn_clicked();
    void on_partialOpmBtn_clicked();
    void on_ponOpmBtn_clicked();
    void on_xgPonBtn_clicked();
    void on_fttxBtn_clicked();
    void on_chartBtn_clicked();

    // Record import.
    void uartResponsed(ParseResult result);
    void importDatas();
    void importthisDatas();
    void on_downloadBtn_clicked(bool checked);

    // Real-time sampling.
    void resumePauseDownloadRealTimeOpmValue(bool start, bool isPause);
    void restartDownloadRealTimeOpmValue();
    void stopDownloadRealTimeOpmValue();
    void downloadRealTimeOpmValueTimes();
    void dataclear();
    void on_sampleIntervalCombo_currentIndexChanged(int index);
    void on_sampleTimeCombo_currentIndexChanged(int index);

    // Clock synchronisation and the menu.
    void syncDateTime();
    void reallytime();
    void connectcmd();
    void on_menuBtn_clicked(bool checked);
    void setMenuButtonUnchecked();

    // Saving.
    void isSaveInfo();
    void on_saveBtn_clicked();

private:
    void initUi();
    void resetTabs();
    void updateDateTimeLabel();
    // Common body of the seven tab handlers; tab is 1..7.
    void switchTab(int tab);

    void stopImport();
    bool checkSampleTime(int totalSeconds);
    bool checkSampleInterval(float intervalSeconds);

    // The one way out for every request: marks the frame as the worker's, remembers it in
    // `outstanding` (answers come back in request order) and emits request(), or for the
    // set-clock request setMeterClock(): the worker builds that one as it writes it, so that
    // the meter gets the time it leaves at, however long the meter's owed answers hold it.
    void sendRequest(const QByteArray &bytes, Frame *frame);
    void sendClockRequest(Frame *frame);
    void markOutstanding(Frame *frame);
    // Drops a frame the window owns and nulls the pointer: its entries in `outstanding` become
    // null (so an answer still on its way is never matched to freed memory) and the frame goes
    // through Frame::dispose, which leaves it to the worker while its exchange runs.
    void disposeFrame(Frame *&frame);

    Ui::MainWindow *ui;
    UartWorker *worker;
    DevDatas *devDatas;
    // On the heap so that the destructor can hand them to the worker if a request still
    // holds them (Frame::dispose).
    ValueCountFrame *ponCountFrame;
    ValueCountFrame *opmCountFrame;
    QTimer sampleTimer;
    QTimer clockTimer;
    int currentTab;
    unsigned int sampledMs;
    unsigned int sampleIntervalMs;
    unsigned int sampleTimeMs;
    unsigned int elapsedMs;
    Frame *syncFrame;
    bool busy;
    bool connected;
    bool unsaved;
    bool promptSuppressed;
    bool resumeImport;
    int lastIntervalIndex;
    int lastTimeIndex;
    int retryCount;
    QList<QPushButton *> tabButtons;
    // Frames whose request has been sent and whose answer has not reached uartResponsed yet,
    // oldest first; uartResponsed takes the head. An entry is null when the window dropped
    // that frame before the answer came (disposeFrame); entries are compared, never used.
    QQueue<Frame *> outstanding;

    // ---- Members added for import, sampling, clock and saving go below this line. ----

    // One request on the line at a time. Every sender of the import, the sampling run and the
    // clock synchronisation goes through sendOrWait(): it sends at once when nothing is out and
    // nobody waits before it, otherwise it waits (once) until the answers have drained. So a
    // frame is reset or handed on only while the worker holds none, and `awaited` names what
    // the one outstanding request is for; an answer that no longer matches it (the import was
    // stopped, the run paused or cleared) is consumed without effect.
    enum class Sender { None, Count, Record, Sample, Sync };
    void sendOrWait(Sender sender);
    // Sends waiting requests as far as the line allows; runs after every answer.
    void serveWaiting();
    // Builds and sends the sender's request if it is still due; false when it is not.
    bool sendNow(Sender sender);
    bool lineFree() const { return outstanding.isEmpty() && waiting.isEmpty(); }
    // Answers to these senders' requests no longer count, and their waiting sends are dropped.
    void abandon(std::initializer_list<Sender> senders);
    void handleAnswer(Sender sender, ParseResult result, QString *message);
    void takeDataAnswer(Sender sender);

    // Interval, time, timer and progress bar of a starting or restarting sampling run.
    void startRun();

    // The next step of the clock synchronisation, if it is due.
    void continueSync();

    // Asks for a folder and exports the current tab into it. False only when the report could
    // not be written: the data then stays unsaved.
    bool chooseFolderAndExport();

    Sender awaited = Sender::None;
    Frame *awaitedFrame = nullptr;
    QList<Sender> waiting;

    // The clock synchronisation sends one request at a time: the three identification
    // requests, then the set-clock request once its 500 ms have passed (clockDue).
    enum class SyncStep { Done, Type, Model, Version, Clock };
    SyncStep nextSync = SyncStep::Done;
    bool clockDue = false;
    unsigned syncRound = 0;

    // Test access to the window's state (tests/shellflows).
    friend class ShellFlowProbe;
};
