/*
 * Runs a frameless modal dialog for a duration and hands it back in seconds. getTime sets the mode
 * before the dialog runs, because the hour slot reads it to hold the total at 1 hour (mode 0) or
 * 24 hours (mode 1). Only a confirmed dialog writes the caller's value.
 */
#include "settimedialog.h"
#include "ui_settimedialog.h"

SetTimeDialog::SetTimeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SetTimeDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui->titleBar->setTitle(tr("Set time"));
    connect(ui->titleBar, &DialogTitleBar::closeSignal, this, &QDialog::close);
}

SetTimeDialog::~SetTimeDialog()
{
    delete ui;
}

int SetTimeDialog::getTime(int mode, int *seconds)
{
    SetTimeDialog dialog;
    dialog.mode = mode;
    if (mode == 1) {
        dialog.ui->secSpinBox->hide();
        dialog.ui->secLabel->hide();
        dialog.ui->hourSpinBox->setMaximum(24);
    } else {
        dialog.ui->hourSpinBox->setMaximum(1);
    }
    const int result = dialog.exec();
    if (result == 1 && seconds) {
        *seconds = 3600 * dialog.ui->hourSpinBox->value() + 60 * dialog.ui->minSpinBox->value()
                   + dialog.ui->secSpinBox->value();
    }
    return result;
}

void SetTimeDialog::on_okBtn_clicked()
{
    // accept() comes first: it hides the dialog with result 1. close() on a dialog still visible
    // would reject it, and getTime would return 0.
    accept();
    close();
}

// The top hour is the whole limit: nothing may be added to it.
void SetTimeDialog::on_hourSpinBox_valueChanged(int arg1)
{
    if (mode == 0) {
        if (arg1 == 1) {
            ui->minSpinBox->setValue(0);
            ui->secSpinBox->setValue(0);
            ui->minSpinBox->setMaximum(0);
            ui->secSpinBox->setMaximum(0);
        } else if (arg1 == 0) {
            // Without this the two boxes would stay locked at 0 after a visit to 1 hour.
            ui->minSpinBox->setMaximum(59);
            ui->secSpinBox->setMaximum(59);
        }
    } else if (mode == 1) {
        if (arg1 == 24) {
            ui->minSpinBox->setValue(0);
            ui->minSpinBox->setMaximum(0);
        } else {
            ui->minSpinBox->setMaximum(59);
        }
    }
}
