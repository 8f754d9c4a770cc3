// Clock synchronisation and the menu button.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "frame.h"
#include "menuwidget.h"
#include "uartworker.h"

void MainWindow::syncDateTime()
{
    connectcmd();
    // Only the latest synchronisation's timer releases the set-clock request.
    const unsigned round = ++syncRound;
    QTimer::singleShot(500, this, [this, round] {
        if (round == syncRound)
            reallytime();
    });
}

void MainWindow::connectcmd()
{
    clockDue = false;
    if (!worker->isPortPresent()) {
        // Only the set-clock request is left, and only with a frame from an earlier round.
        nextSync = SyncStep::Clock;
        return;
    }
    if (!syncFrame)
        syncFrame = new Frame;
    // The requests go one after the other on the same frame (continueSync).
    nextSync = SyncStep::Type;
    sendOrWait(Sender::Sync);
}

void MainWindow::reallytime()
{
    clockDue = true;
    continueSync();
}

void MainWindow::continueSync()
{
    if (nextSync == SyncStep::Done || (nextSync == SyncStep::Clock && !clockDue))
        return;
    sendOrWait(Sender::Sync);
}

void MainWindow::on_menuBtn_clicked(bool checked)
{
    if (!checked)
        return;
    auto *menu = new MenuWidget(this);
    // Context menuBtn: when the window itself goes, its widgets go before the menu does, and
    // the menu's destruction then reaches nobody.
    connect(menu, &QObject::destroyed, ui->menuBtn, [this] { setMenuButtonUnchecked(); });
    connect(menu, &MenuWidget::syncDateTime, this, &MainWindow::syncDateTime);
    const QPoint at(width() - 10 - menu->width(), ui->actionbarFrame->y() + ui->actionbarFrame->height());
    menu->move(mapToGlobal(at));
    menu->show();
}

void MainWindow::setMenuButtonUnchecked()
{
    ui->menuBtn->setChecked(false);
}
