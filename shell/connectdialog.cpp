/*
 * Offers the names in Uart::portNames and, on OK, copies the chosen port and baud rate into Uart's
 * static fields. The constructor does not fill the port list, so loadPorts() has to be called
 * separately.
 */
#include "connectdialog.h"
#include "ui_connectdialog.h"

#include "uart.h"

#include <QDebug>

ConnectDialog::ConnectDialog(QWidget *parent) : QDialog(parent), ui(new Ui::ConnectDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui->titleWidget->setTitle(tr("Connect device"));
    connect(ui->titleWidget, &DialogTitleBar::closeSignal, this, &ConnectDialog::onTitleBarClosed);
}

ConnectDialog::~ConnectDialog()
{
    delete ui;
}

void ConnectDialog::loadPorts()
{
    // Items are appended without clearing the list, so call this once per dialog.
    for (const QString &name : qAsConst(Uart::portNames))
        ui->portCombo->addItem(name);
}

void ConnectDialog::on_okBtn_clicked()
{
    // Text that is not a decimal number gives 0.
    Uart::baudRate = ui->baudRateCombo->currentText().toInt(nullptr, 10);
    Uart::portName = ui->portCombo->currentText();
    qDebug() << "connect dialog: baud rate" << Uart::baudRate << "port" << Uart::portName;
    close();
}

void ConnectDialog::onTitleBarClosed()
{
    qDebug() << "closer";
    close();
    // The main window's slot runs here, before exec() returns, and cancels the connection.
    emit closeConnectDialog();
}
