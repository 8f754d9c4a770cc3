// Placeholders for the import, sampling, clock and saving slots until their own files land.
// Each one is removed from here when its real body is written.
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::uartResponsed(ParseResult)
{
    if (!outstanding.isEmpty())
        outstanding.dequeue();
}

void MainWindow::importDatas() {}

void MainWindow::importthisDatas() {}

void MainWindow::on_downloadBtn_clicked(bool)
{
    ui->downloadBtn->setChecked(false);
}

void MainWindow::stopImport()
{
    busy = false;
}

void MainWindow::resumePauseDownloadRealTimeOpmValue(bool, bool) {}

void MainWindow::restartDownloadRealTimeOpmValue() {}

void MainWindow::stopDownloadRealTimeOpmValue() {}

void MainWindow::downloadRealTimeOpmValueTimes() {}

void MainWindow::dataclear()
{
    unsaved = false;
}

void MainWindow::on_sampleIntervalCombo_currentIndexChanged(int) {}

void MainWindow::on_sampleTimeCombo_currentIndexChanged(int) {}

bool MainWindow::checkSampleTime(int)
{
    return true;
}

bool MainWindow::checkSampleInterval(float)
{
    return true;
}

void MainWindow::syncDateTime() {}

void MainWindow::reallytime() {}

void MainWindow::connectcmd() {}

void MainWindow::on_menuBtn_clicked(bool)
{
    ui->menuBtn->setChecked(false);
}

void MainWindow::setMenuButtonUnchecked()
{
    ui->menuBtn->setChecked(false);
}

void MainWindow::isSaveInfo()
{
    unsaved = false;
}

void MainWindow::on_saveBtn_clicked() {}
