// Real-time sampling: the interval and time combos, the start, pause, resume and end of a run,
// the 500 ms tick with its countdown, and the chart's clear.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "messagedialog.h"
#include "settimedialog.h"

#include <QComboBox>

#include <functional>

namespace {

// Preset and custom items are numbers with a unit suffix ("0.5s", "90s", "5m", "1440m").
QString withoutSuffix(QString text, QChar suffix)
{
    if (text.endsWith(suffix))
        text.chop(1);
    return text;
}

float intervalSeconds(const QString &itemText)
{
    return withoutSuffix(itemText, QLatin1Char('s')).toFloat();
}

int timeMinutes(const QString &itemText)
{
    return withoutSuffix(itemText, QLatin1Char('m')).toInt();
}

const int customIndex = 7;   // "Customize"
const int customItemIndex = 8; // the one custom value, when entered
const float sampleLimit = 65535.0f;

// The rule both combos follow. A preset stays selected when checkItem passes. "Customize" asks
// for a duration (Set-time dialog in `mode`); when customItem accepts it and names its item,
// that item replaces the earlier custom one at index 8 and is selected. In every other case the
// combo returns to its last accepted item.
void pickSampleItem(QComboBox *combo, int index, int *lastIndex, int mode,
                    const std::function<bool(int)> &checkItem,
                    const std::function<QString(int)> &customItem)
{
    if (index < 0)
        return;
    if (index != customIndex) {
        if (checkItem(index))
            *lastIndex = index;
        else
            combo->setCurrentIndex(*lastIndex);
        return;
    }
    combo->setEditable(true);
    int seconds = 0;
    QString item;
    if (SetTimeDialog::getTime(mode, &seconds) == 1 && seconds != 0)
        item = customItem(seconds);
    if (!item.isEmpty()) {
        if (combo->count() > customItemIndex)
            combo->removeItem(combo->count() - 1);
        combo->addItem(item);
        combo->setCurrentIndex(customItemIndex); // runs the slot again, which accepts it
    }
    combo->setEditable(false);
    if (item.isEmpty())
        combo->setCurrentIndex(*lastIndex);
}

} // namespace

bool MainWindow::checkSampleTime(int totalSeconds)
{
    const float interval = intervalSeconds(ui->sampleIntervalCombo->currentText());
    if (interval > 0.0f && float(totalSeconds) / interval <= sampleLimit)
        return true;
    MessageDialog::information(tr("Sample count can not greater than 65535"));
    return false;
}

bool MainWindow::checkSampleInterval(float intervalSeconds)
{
    const int minutes = timeMinutes(ui->sampleTimeCombo->currentText());
    if (intervalSeconds > 0.0f && float(minutes * 60) / intervalSeconds <= sampleLimit)
        return true;
    MessageDialog::information(tr("Sample count can not greater than 65535"));
    return false;
}

void MainWindow::on_sampleIntervalCombo_currentIndexChanged(int index)
{
    QComboBox *combo = ui->sampleIntervalCombo;
    pickSampleItem(
        combo, index, &lastIntervalIndex, 0,
        [this, combo](int item) { return checkSampleInterval(intervalSeconds(combo->itemText(item))); },
        [this](int seconds) {
            if (!checkSampleInterval(float(seconds)))
                return QString();
            sampleIntervalMs = unsigned(seconds) * 1000u;
            return QString::number(seconds) + QLatin1Char('s');
        });
}

void MainWindow::on_sampleTimeCombo_currentIndexChanged(int index)
{
    QComboBox *combo = ui->sampleTimeCombo;
    pickSampleItem(
        combo, index, &lastTimeIndex, 1,
        [this, combo](int item) { return checkSampleTime(timeMinutes(combo->itemText(item)) * 60); },
        [this](int seconds) {
            if (!checkSampleTime(seconds))
                return QString();
            // Equal times mean "no run to resume"; keep it so, or the next play would pass for
            // a resume: no save prompt before the chart clears, and a run cut to the old length.
            if (elapsedMs == sampleTimeMs)
                elapsedMs = unsigned(seconds) * 1000u;
            sampleTimeMs = unsigned(seconds) * 1000u;
            return QString::number(seconds / 60) + QLatin1Char('m');
        });
}

void MainWindow::resumePauseDownloadRealTimeOpmValue(bool start, bool isPause)
{
    if (!start) {
        ui->saveBtn->setEnabled(true);
        ui->menuBtn->setEnabled(true);
        busy = false;
        sampleTimer.stop();
        abandon({Sender::Sample});
        if (!isPause) {
            sampledMs = 0;
            ui->realTimeParamWidget->setEnabled(true);
            ui->progressBar->setValue(0);
        }
        ui->chart->setClearOnStart(!isPause);
        ui->chart->uncheckPlay();
        ui->progressBar->hide();
        ui->timerLabel->hide();
        return;
    }

    if (elapsedMs == sampleTimeMs) {
        elapsedMs = 0;
        isSaveInfo();
        if (!connected) {
            // The link went while the prompt was open: a run now would never tick and would
            // keep the window busy with the connect button locked.
            ui->chart->uncheckPlay();
            return;
        }
    }
    ui->menuBtn->setEnabled(false);
    busy = true;
    ui->saveBtn->setEnabled(false);
    startRun();
    ui->timerLabel->setText(QString::number((sampleTimeMs - elapsedMs) / 1000) + QLatin1Char('s'));
    ui->timerLabel->show();
    unsaved = true;
    if (elapsedMs == 0)
        sendOrWait(Sender::Sample);
}

void MainWindow::startRun()
{
    sampleTimeMs = unsigned(timeMinutes(ui->sampleTimeCombo->currentText())) * 60000u;
    sampleIntervalMs = unsigned(intervalSeconds(ui->sampleIntervalCombo->currentText()) * 1000.0f);
    if (sampleIntervalMs > sampleTimeMs) {
        sampleIntervalMs = 500;
        ui->sampleIntervalCombo->setCurrentIndex(0);
    }
    sampleTimer.start(500);
    ui->realTimeParamWidget->setEnabled(false);
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(int(sampleTimeMs / 1000));
    ui->progressBar->show();
}

void MainWindow::downloadRealTimeOpmValueTimes()
{
    if (!connected)
        return;
    elapsedMs += 500;
    if (elapsedMs > sampleTimeMs) {
        elapsedMs = sampleTimeMs;
        resumePauseDownloadRealTimeOpmValue(false, false);
        return;
    }
    if (sampleIntervalMs != 0 && elapsedMs % sampleIntervalMs == 0) {
        sampledMs += sampleIntervalMs;
        // While the previous sample is unanswered its frame is the worker's: leave this one out.
        if (lineFree())
            sendNow(Sender::Sample);
        ui->progressBar->setValue(int(sampledMs / 1000));
    }
    if (elapsedMs % 1000 == 0) {
        ui->timerLabel->setText(QString::number((sampleTimeMs - elapsedMs) / 1000.0, 'g', 6)
                                + QLatin1Char('s'));
    }
}

void MainWindow::stopDownloadRealTimeOpmValue()
{
    busy = false;
    sampleTimer.stop();
    abandon({Sender::Sample});
    elapsedMs = 0;
    sampledMs = 0;
    ui->realTimeParamWidget->setEnabled(true);
    ui->progressBar->setValue(0);
    ui->progressBar->hide();
    ui->timerLabel->hide();
    ui->chart->setClearOnStart(true);
    ui->chart->uncheckPlay();
    ui->saveBtn->setEnabled(true);
    ui->menuBtn->setEnabled(true);
}

void MainWindow::restartDownloadRealTimeOpmValue()
{
    unsaved = true;
    busy = true;
    startRun();
    ui->timerLabel->show();
    sampledMs = 0;
    elapsedMs = 0;
}

void MainWindow::dataclear()
{
    unsaved = false;
}
