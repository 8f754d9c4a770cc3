#pragma once

#include <QDialog>

namespace Ui {
class ConnectDialog;
}

// Lets the user pick one of the ports whose meter answered the scan, and a baud rate, and
// writes the choice into the serial settings. Closing it from the title bar cancels the
// connection (closeConnectDialog); OK and Esc do not.
class ConnectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConnectDialog(QWidget *parent = nullptr);
    ~ConnectDialog() override;

    // Lists the ports of the latest scan.
    void loadPorts();

signals:
    void closeConnectDialog();

private slots:
    void on_okBtn_clicked();

private:
    void onTitleBarClosed();

    Ui::ConnectDialog *ui;
};
