// Record import, the one receiver of every exchange outcome, and the line discipline that all
// senders of the window share.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "baseformlogic.h"
#include "frame.h"
#include "messagedialog.h"
#include "protocol.h"
#include "recordframes.h"
#include "uartworker.h"
#include "valuecountframe.h"

#include <QDebug>

namespace {

enum Tab { OpmTab = 1, MultiWaveTab, PartialTab, PonTab, XgPonTab, FttxTab, ChartTab };

// Renewed requests after retry statuses in a row before the import waits for the user.
const int retryLimit = 5;

// The largest record index a request can carry.
const int lastRecordIndex = 0xFFFF;

// The view a record tab imports into; null for the FTTx and chart tabs.
BaseFormLogic *tabView(Ui::MainWindow *ui, int tab)
{
    switch (tab) {
    case OpmTab: return ui->opmTable;
    case MultiWaveTab: return ui->multiWaveOpmTable;
    case PartialTab: return ui->PartialOpmWaveTable;
    case PonTab: return ui->ponOpmTable;
    case XgPonTab: return ui->xGPonTable;
    default: return nullptr;
    }
}

QByteArray recordRequest(int tab, int index)
{
    switch (tab) {
    case OpmTab: return opmRecordRequest(index);
    case MultiWaveTab:
    case PartialTab: return waveRecordRequest(index);
    case PonTab: return ponRecordRequest(index);
    default: return xgPonRecordRequest(index);
    }
}

} // namespace

void MainWindow::on_downloadBtn_clicked(bool checked)
{
    if (!checked) {
        if (MessageDialog::question(tr("Whether to stop importing datas?")) == 1) {
            stopImport();
            ui->saveBtn->setEnabled(true);
            ui->menuBtn->setEnabled(true);
        } else if (busy) {
            ui->downloadBtn->setChecked(true);
            if (ui->downloadBtn->isChecked())
                importDatas();
        }
        // Otherwise the import ended while the question was open (end of the records, port
        // lost): there is nothing to go on with.
        return;
    }

    qDebug() << "on_downloadBtn_clicked=" << checked << busy << currentTab << unsaved << promptSuppressed;
    ui->saveBtn->setEnabled(false);
    isSaveInfo();
    ui->menuBtn->setEnabled(false);
    if (!connected) {
        // The link went while the save prompt was open; an import now would wait forever
        // behind a hidden button with the connect button locked.
        ui->downloadBtn->setChecked(false);
        ui->saveBtn->setEnabled(true);
        ui->menuBtn->setEnabled(true);
        return;
    }
    busy = true;
    unsaved = true;
    if (BaseFormLogic *view = tabView(ui, currentTab)) {
        view->clearRecords();
        sendOrWait(Sender::Count);
    } else if (currentTab == FttxTab) {
        sendOrWait(Sender::Count);
    } else {
        busy = false;
        ui->downloadBtn->setChecked(false);
        ui->saveBtn->setEnabled(true);
        ui->menuBtn->setEnabled(true);
    }
    qDebug() << "aaaa" << currentTab;
}

void MainWindow::importDatas()
{
    BaseFormLogic *view = tabView(ui, currentTab);
    if (!view)
        return;
    // A request carries the index in 16 bits. Past the last index there is nothing more to ask
    // for, and a wrapped index would fetch the first records a second time, without end.
    if (busy && view->nextRecordIndex() > lastRecordIndex) {
        ui->saveBtn->setEnabled(true);
        ui->menuBtn->setEnabled(true);
        stopImport();
        return;
    }
    sendOrWait(Sender::Record);
}

void MainWindow::importthisDatas()
{
    // No record was added since the corrupt answer, so this is the same request.
    importDatas();
}

void MainWindow::stopImport()
{
    busy = false;
    ui->saveBtn->setEnabled(true);
    ui->downloadBtn->setChecked(false);
    ui->progressBar->hide();
    resumeImport = false;
    abandon({Sender::Count, Sender::Record, Sender::Sample});
    // The frame may still be out; the views and the chart drop it through Frame::dispose.
    if (BaseFormLogic *view = tabView(ui, currentTab))
        view->resetFrame();
    else if (currentTab == ChartTab)
        ui->chart->resetFrame();
}

void MainWindow::uartResponsed(ParseResult result)
{
    if (outstanding.isEmpty())
        return; // the answer to a request of an earlier window (language restart)
    Frame *answered = outstanding.dequeue();
    Sender sender = Sender::None;
    if (answered && answered == awaitedFrame) {
        sender = awaited;
        awaited = Sender::None;
        awaitedFrame = nullptr;
    }
    QString message;
    if (sender != Sender::None)
        handleAnswer(sender, result, &message);
    serveWaiting();
    // Last: the message box runs its own event loop, and the state must be whole by then.
    if (!message.isEmpty())
        MessageDialog::information(message);
}

void MainWindow::handleAnswer(Sender sender, ParseResult result, QString *message)
{
    const bool importing = sender == Sender::Count || sender == Sender::Record;
    switch (result) {
    case CheckFailed:
        if (importing && ui->downloadBtn->isChecked())
            importthisDatas();
        break;
    case DataFrame:
        takeDataAnswer(sender);
        break;
    case StatusAck:
    case StatusNoRtc:
        disposeFrame(syncFrame);
        nextSync = SyncStep::Done;
        *message = result == StatusAck ? tr("Time has been synchronized") : tr("Device has no RTC");
        break;
    case StatusRetry3:
    case StatusRetry4:
        if (importing && retryCount < retryLimit && ui->downloadBtn->isChecked()) {
            importDatas();
            ++retryCount;
        }
        break;
    case StatusNoMoreRecords:
        ui->saveBtn->setEnabled(true);
        ui->menuBtn->setEnabled(true);
        stopImport();
        break;
    case StatusReconnect:
        if (busy) {
            resumeImport = true;
            emit reconnectDev();
        }
        break;
    default: // Incomplete, StatusOther: the import waits, the sample is left out
        break;
    }
    if (sender == Sender::Sync)
        continueSync();
}

void MainWindow::takeDataAnswer(Sender sender)
{
    if (busy) {
        retryCount = 0;
        // The port may have gone since, but this answer came in whole: it is taken all the
        // same, and only then the import or the run ends.
        const bool portGone = !worker->isPortPresent();
        if (sender == Sender::Count) {
            ValueCountFrame *counted = currentTab <= PartialTab ? opmCountFrame : ponCountFrame;
            if (tabView(ui, currentTab) && counted->received) {
                // An empty range (no records counted) would draw Qt's busy animation; one
                // step shows the bar empty.
                ui->progressBar->setMaximum(qMax(counted->count, 1));
                counted->setReceived(false);
                ui->progressBar->show();
                ui->progressBar->setValue(0);
            }
        } else if (sender == Sender::Record) {
            if (BaseFormLogic *view = tabView(ui, currentTab)) {
                ui->progressBar->setValue(view->nextRecordIndex());
                view->addFrameRecord();
            }
        } else if (sender == Sender::Sample && currentTab == ChartTab) {
            ui->chart->addSample();
        }
        if (portGone) {
            stopImport();
            return;
        }
    }
    if ((sender == Sender::Count || sender == Sender::Record) && ui->downloadBtn->isChecked())
        importDatas();
}

void MainWindow::sendOrWait(Sender sender)
{
    if (waiting.contains(sender))
        return;
    if (lineFree())
        sendNow(sender);
    else
        waiting.append(sender);
}

void MainWindow::serveWaiting()
{
    while (outstanding.isEmpty() && !waiting.isEmpty())
        sendNow(waiting.takeFirst());
}

void MainWindow::abandon(std::initializer_list<Sender> senders)
{
    for (Sender sender : senders) {
        waiting.removeAll(sender);
        if (awaited == sender) {
            awaited = Sender::None;
            awaitedFrame = nullptr;
        }
    }
}

bool MainWindow::sendNow(Sender sender)
{
    // Nothing is out when this runs, so every frame may be reset here.
    QByteArray bytes;
    bool setsClock = false; // the worker builds the set-clock request as it writes it
    Frame *frame = nullptr;
    switch (sender) {
    case Sender::Count:
        if (!busy || currentTab < OpmTab || currentTab > FttxTab)
            return false;
        opmCountFrame->reset();
        ponCountFrame->reset();
        if (currentTab <= PartialTab) {
            bytes = opmRecordCountRequest();
            frame = opmCountFrame;
        } else {
            bytes = ponRecordCountRequest();
            frame = ponCountFrame;
        }
        break;
    case Sender::Record: {
        BaseFormLogic *view = tabView(ui, currentTab);
        // Asked for while the user was deciding whether to stop, or before a stop: the answer
        // to the stop question decides.
        if (!view || !busy || !ui->downloadBtn->isChecked())
            return false;
        frame = view->frame();
        bytes = recordRequest(currentTab, view->nextRecordIndex());
        break;
    }
    case Sender::Sample:
        frame = ui->chart->frame();
        bytes = realTimeValueRequest();
        break;
    case Sender::Sync: {
        if (!syncFrame) {
            nextSync = SyncStep::Done;
            return false;
        }
        frame = syncFrame;
        switch (nextSync) {
        case SyncStep::Type:
            bytes = devTypeRequest();
            nextSync = SyncStep::Model;
            break;
        case SyncStep::Model:
            bytes = devModelRequest();
            nextSync = SyncStep::Version;
            break;
        case SyncStep::Version:
            bytes = devVersionRequest();
            nextSync = SyncStep::Clock;
            break;
        case SyncStep::Clock:
            if (!clockDue)
                return false;
            nextSync = SyncStep::Done;
            clockDue = false;
            setsClock = true;
            break;
        case SyncStep::Done:
            return false;
        }
        break;
    }
    case Sender::None:
        return false;
    }
    frame->reset();
    if (setsClock)
        sendClockRequest(frame);
    else
        sendRequest(bytes, frame);
    awaited = sender;
    awaitedFrame = frame;
    return true;
}
