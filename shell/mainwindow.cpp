/*
 * Builds the window around the shared serial worker and keeps its widgets in step with the
 * connection. The connect button emits a signal to the worker, whose outcome comes back to
 * devInited(), which enables the tabs that suit the identified type; uartClosed() returns the
 * window to its unconnected state. Requests leave through sendRequest() or sendClockRequest(),
 * which queue the frame first so that answers can be matched in order. The flags connected, busy
 * and resumeImport tie these steps together and can change while a dialog is open.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "connectdialog.h"
#include "devdatas.h"
#include "frame.h"
#include "messagedialog.h"
#include "startup.h"
#include "uartworker.h"
#include "valuecountframe.h"

#include <QDateTime>
#include <QDebug>

namespace {

const char connectedFace[] =
    "QPushButton {border: 0px;image: url(:/img/connect_button_connected.png);}"
    "QPushButton:pressed {image: url(:/img/connect_button_down.png);}";
const char unconnectedFace[] =
    "QPushButton {border: 0px;image: url(:/img/connect_button_unconnected.png);}"
    "QPushButton:pressed {image: url(:/img/connect_button_down.png);}";

// The values are one-based, because currentTab uses 0 for no tab. switchTab() subtracts one to
// index its lists, so ChartTab, 7, finds entry 6.
enum Tab { OpmTab = 1, MultiWaveTab, PartialTab, PonTab, XgPonTab, FttxTab, ChartTab };

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      ui(new Ui::MainWindow),
      worker(nullptr),
      devDatas(nullptr),
      ponCountFrame(new ValueCountFrame),
      opmCountFrame(new ValueCountFrame),
      currentTab(0),
      sampledMs(0),
      sampleIntervalMs(0),
      sampleTimeMs(0),
      elapsedMs(0),
      syncFrame(nullptr),
      busy(false),
      connected(false),
      unsaved(false),
      promptSuppressed(false),
      resumeImport(false),
      lastIntervalIndex(0),
      lastTimeIndex(0),
      retryCount(0)
{
    // A queued signal copies its arguments through the meta-type system, so the type must be
    // registered before answers can cross from the worker's thread.
    qRegisterMetaType<ParseResult>("ParseResult");
    ui->setupUi(this);
    setMinimumWidth(640);
    initUi();

    // The instance is shared: the destructor does not delete it, nor devDatas.
    worker = UartWorker::instance();
    connect(worker, &UartWorker::uartInited, this, &MainWindow::devInited);
    connect(this, &MainWindow::reconnectDev, worker, &UartWorker::reinitUart);
    connect(worker, &UartWorker::responsed, this, &MainWindow::uartResponsed);
    connect(worker, &UartWorker::uartClosed, this, &MainWindow::uartClosed);
    connect(this, &MainWindow::connectDev, worker, &UartWorker::initUart);
    connect(this, &MainWindow::request, worker, &UartWorker::request);
    connect(this, &MainWindow::setMeterClock, worker, &UartWorker::setMeterClock);
    connect(ui->chart, &ChartForm::resumePause, this, &MainWindow::resumePauseDownloadRealTimeOpmValue);
    connect(ui->chart, &ChartForm::restart, this, &MainWindow::restartDownloadRealTimeOpmValue);
    connect(ui->chart, &ChartForm::stop, this, &MainWindow::stopDownloadRealTimeOpmValue);
    connect(ui->chart, &ChartForm::cleardata, this, &MainWindow::dataclear);
    connect(this, &MainWindow::reinitDev, worker, &UartWorker::initUartOutPoint);
    // This form matches signatures as text at run time, so a renamed slot or parameter type would
    // still compile but no longer connect.
    connect(worker, SIGNAL(ReconnectResult(Uart::PortInitState)), this,
            SLOT(ReconnectRelsult(Uart::PortInitState)));

    devDatas = DevDatas::instance();
    connect(&sampleTimer, &QTimer::timeout, this, &MainWindow::downloadRealTimeOpmValueTimes);
    connect(&clockTimer, &QTimer::timeout, &clockTimer, [this] { updateDateTimeLabel(); });
    clockTimer.start(1000);

    // The order must follow the Tab values, since switchTab() looks up a button by its tab number.
    tabButtons << ui->opmBtn << ui->multiWaveOpmBtn << ui->partialOpmBtn << ui->ponOpmBtn
               << ui->xgPonBtn << ui->fttxBtn << ui->chartBtn;
}

MainWindow::~MainWindow()
{
    // Frees just the struct of pointers; the widgets are children of the window and go later, with
    // the base class.
    delete ui;
    // A request may still hold any of these frames (the window can close with an answer
    // outstanding, or be rebuilt by a language restart): dispose() leaves such a frame to the
    // worker, which deletes it when its exchange ends.
    Frame::dispose(syncFrame);
    Frame::dispose(opmCountFrame);
    Frame::dispose(ponCountFrame);
}

void MainWindow::initUi()
{
    ui->progressBar->hide();

    const QFont tabFont(QString::fromLatin1(Startup::tabFontFamily), 8, QFont::Normal, false);
    for (QPushButton *button : {ui->opmBtn, ui->multiWaveOpmBtn, ui->partialOpmBtn, ui->ponOpmBtn,
                                ui->xgPonBtn, ui->fttxBtn, ui->chartBtn})
        button->setFont(tabFont);

    // Direct children only: a widget hidden explicitly stays hidden when its parent is shown, so
    // going deeper would leave the pages empty.
    for (QWidget *page : ui->pagesWidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        page->hide();

    ui->realTimeParamWidget->hide();
    ui->downloadBtn->hide();
    ui->saveBtn->hide();
    ui->timerLabel->hide();
}

void MainWindow::sendRequest(const QByteArray &bytes, Frame *frame)
{
    markOutstanding(frame);
    emit request(bytes, frame);
}

void MainWindow::sendClockRequest(Frame *frame)
{
    markOutstanding(frame);
    emit setMeterClock(frame);
}

void MainWindow::markOutstanding(Frame *frame)
{
    frame->markSent();
    outstanding.enqueue(frame);
}

void MainWindow::disposeFrame(Frame *&frame)
{
    if (!frame)
        return;
    // Entries are nulled, not removed, because each answer takes one entry off the queue. With A
    // and B out and A dropped, the queue holds null and B: the first answer uses up the null and
    // the second still meets B.
    for (Frame *&entry : outstanding) {
        if (entry == frame)
            entry = nullptr;
    }
    Frame::dispose(frame);
    frame = nullptr;
}

void MainWindow::updateDateTimeLabel()
{
    ui->dateTimeLabel->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

void MainWindow::on_connectBtn_clicked()
{
    // Must come before the button is disabled, since no outcome would follow to enable it again.
    if (busy)
        return;
    // Stays disabled until devInited() or uartClosed() enables it, so a second click cannot
    // overlap a pending connect or close.
    ui->connectBtn->setEnabled(false);

    if (connected) {
        busy = false;
        unsaved = false;
        // Runs uartClosed() before it returns; the port itself goes in the worker thread.
        worker->closeUart();
        connected = false;
        ui->chart->setPlayEnabled(false);
        return;
    }

    for (QWidget *page : ui->pagesWidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        page->hide();
    unsaved = false;
    ui->opmTable->clearRecords();
    ui->multiWaveOpmTable->clearRecords();
    ui->PartialOpmWaveTable->clearRecords();
    ui->ponOpmTable->clearRecords();
    ui->xGPonTable->clearRecords();
    ui->chart->clearSamples();
    // Set before the outcome is known: devInited() clears it on failure, and closeConnect() when
    // the user gives up choosing a port.
    connected = true;
    ui->chart->setPlayEnabled(true);
    emit connectDev();
}

void MainWindow::devInited(Uart::PortInitState state)
{
    qDebug() << "devInited" << int(state);
    ui->connectBtn->setEnabled(true);

    switch (state) {
    case Uart::Failed:
        connected = false;
        MessageDialog::information(tr("Failed to connect device"));
        break;

    case Uart::SeveralDevices: {
        ConnectDialog dialog;
        dialog.loadPorts();
        connect(&dialog, &ConnectDialog::closeConnectDialog, this, &MainWindow::closeConnect);
        dialog.exec();
        // closeConnect() has cleared `connected` when the dialog was closed from its title bar.
        if (connected) {
            qDebug() << " emit  reinitDev";
            // Connecting again: the button waits for the outcome of the opening by name.
            ui->connectBtn->setEnabled(false);
            emit reinitDev();
        }
        break;
    }

    case Uart::Connected: {
        // A reconnection that the meter asked for during a sampling run resumes the run: it
        // keeps its elapsed time, or it would outlast its time, its progress bar and the sample
        // limit it was checked against.
        if (!resumeImport)
            elapsedMs = 0;
        ui->connectBtn->setStyleSheet(QString::fromLatin1(connectedFace));
        ui->deviceLabel->setText(devDatas->devType);
        // Type 9 is left out here because its case below disables the chart button regardless of
        // opmMode.
        if (devDatas->typeCode != 9)
            ui->chartBtn->setEnabled(devDatas->opmMode != 0);
        qDebug() << "devDatas->devTypeData.devType=" << devDatas->devType;

        // A meter without records gets the chart tab whatever opmMode says, and the return skips
        // the choice of record tabs.
        if (!devDatas->hasRecords) {
            ui->chartBtn->setEnabled(true);
            return;
        }

        if (resumeImport) {
            // The import asked for this reconnection: go on with it, tabs untouched.
            QTimer::singleShot(10, this, &MainWindow::importDatas);
            resumeImport = false;
            // A clock synchronisation still waiting ends with this: sendNow() finds no frame and
            // sets nextSync to Done.
            disposeFrame(syncFrame);
            return;
        }

        // Collects the tabs to keep; the loop after the switch disables the rest. Type 3 with a
        // nonzero opmMode keeps xgPonBtn, opmBtn and chartBtn, while with opmMode 0 it keeps
        // xgPonBtn alone.
        QList<QPushButton *> offered;
        const auto offer = [&offered](QPushButton *button) {
            button->setEnabled(true);
            offered << button;
        };
        const bool opm = devDatas->opmMode != 0;
        switch (devDatas->typeCode) {
        case 1:
        case 2:
            offer(ui->ponOpmBtn);
            if (opm)
                offer(ui->opmBtn);
            break;
        case 3:
            offer(ui->xgPonBtn);
            if (opm)
                offer(ui->opmBtn);
            break;
        case 4:
            offer(ui->ponOpmBtn);
            offer(ui->fttxBtn);
            break;
        case 5:
            offer(ui->opmBtn);
            offer(ui->multiWaveOpmBtn);
            offer(ui->chartBtn);
            break;
        case 6:
        case 7:
        case 8:
            offer(ui->opmBtn);
            offer(ui->chartBtn);
            break;
        case 9:
            offer(ui->partialOpmBtn);
            ui->chartBtn->setEnabled(false);
            break;
        default:
            break;
        }
        // For types 1 to 4 the chart button's state was set from opmMode above, so it joins the
        // list by that state. Types 5 to 8 list it twice, which does not affect contains().
        if (ui->chartBtn->isEnabled())
            offered << ui->chartBtn;

        for (QPushButton *button : qAsConst(tabButtons)) {
            if (offered.contains(button))
                continue;
            if (button->isEnabled())
                button->setEnabled(false);
            // A tab chosen earlier that this meter does not offer must not stay current; with
            // currentTab at 0, importDatas() finds no view and returns.
            if (button->isChecked()) {
                button->setChecked(false);
                currentTab = 0;
            }
        }
        break;
    }

    default:
        break;
    }
}

// Reconnections share the path of a first connection; resumeImport is what tells devInited() to
// continue an import.
void MainWindow::ReconnectRelsult(Uart::PortInitState status)
{
    devInited(status);
}

void MainWindow::closeConnect()
{
    connected = false;
}

void MainWindow::uartClosed()
{
    // Must precede the clearing of busy below. stopImport() also drops waiting requests and resets
    // the current tab's frame, which the assignments here do not.
    if (busy)
        stopImport();
    connected = false;
    // Otherwise the next connection would be taken for the continuation of an import.
    resumeImport = false;
    ui->saveBtn->setEnabled(true);
    ui->menuBtn->setEnabled(true);
    busy = false;
    sampleTimer.stop();
    sampledMs = 0;
    ui->realTimeParamWidget->setEnabled(true);
    ui->progressBar->setValue(0);
    ui->chart->setClearOnStart(true);
    ui->chart->uncheckPlay();
    ui->progressBar->hide();
    ui->timerLabel->hide();
    ui->deviceLabel->setText(tr("No connection"));
    // The buttons are unchecked, but the visible page and currentTab stay, so records already
    // imported remain on screen.
    for (QPushButton *button : ui->tabFrame->findChildren<QPushButton *>())
        button->setChecked(false);
    ui->realTimeParamWidget->hide();
    ui->downloadBtn->hide();
    ui->connectBtn->setStyleSheet(QString::fromLatin1(unconnectedFace));
    ui->connectBtn->setEnabled(true);
    for (QPushButton *button : qAsConst(tabButtons))
        button->setEnabled(false);
    ui->chart->setPlayEnabled(false);
}

void MainWindow::resetTabs()
{
    for (QPushButton *button : ui->tabFrame->findChildren<QPushButton *>())
        button->setChecked(false);
    for (QWidget *page : ui->pagesWidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        page->hide();
}

void MainWindow::switchTab(int tab)
{
    QPushButton *button = tabButtons.at(tab - 1);
    // The click has already toggled the button: checked means a newly chosen tab, unchecked means
    // the current one was clicked again and merely needs its check mark back.
    if (button->isChecked()) {
        // A tab other than the current one was clicked.
        if (busy) {
            MessageDialog::information(tr("Can not switch tab when it's importing datas"));
            // resetTabs() has not run yet, so the previous tab is still checked and unchecking the
            // new one restores the old state.
            button->setChecked(false);
            return;
        }
        isSaveInfo();
        if (!connected) {
            // The link went while the save prompt was open: the window is unconnected now,
            // and a tab of the lost meter must not open.
            button->setChecked(false);
            return;
        }
        // This unchecks the clicked button too; the common code below checks it again.
        resetTabs();
        // Same order as the Tab values: PonTab, 4, shows pages[3], the ponOpmTable.
        QWidget *const pages[] = {ui->opmTable,  ui->multiWaveOpmTable, ui->PartialOpmWaveTable,
                                  ui->ponOpmTable, ui->xGPonTable,     ui->fttxTable,
                                  ui->chart};
        pages[tab - 1]->show();
    }
    button->setChecked(true);
    currentTab = tab;
    ui->realTimeParamWidget->setVisible(tab == ChartTab);
    ui->downloadBtn->setVisible(tab != ChartTab);
    ui->saveBtn->show();
}

// setupUi() connects the on_..._clicked slots by object name, so renaming a button or its slot
// would silently cut the link.
void MainWindow::on_opmBtn_clicked()
{
    switchTab(OpmTab);
}

void MainWindow::on_multiWaveOpmBtn_clicked()
{
    switchTab(MultiWaveTab);
}

void MainWindow::on_partialOpmBtn_clicked()
{
    switchTab(PartialTab);
}

void MainWindow::on_ponOpmBtn_clicked()
{
    switchTab(PonTab);
}

void MainWindow::on_xgPonBtn_clicked()
{
    switchTab(XgPonTab);
}

void MainWindow::on_fttxBtn_clicked()
{
    switchTab(FttxTab);
}

// The chart has no record view: tabView() returns null for it, so importDatas() does nothing while
// this tab is current.
void MainWindow::on_chartBtn_clicked()
{
    switchTab(ChartTab);
}
