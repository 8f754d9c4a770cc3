#pragma once

#include <QDialog>

namespace Ui {
class SetTimeDialog;
}

// Entry of a custom duration: a sampling interval (mode 0, at most one hour) or a sampling
// time (mode 1, whole minutes, at most 24 hours).
class SetTimeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SetTimeDialog(QWidget *parent = nullptr);
    ~SetTimeDialog() override;

    // Runs the dialog; 1 when confirmed with OK, and only then *seconds is written.
    static int getTime(int mode, int *seconds);

private slots:
    void on_okBtn_clicked();
    void on_hourSpinBox_valueChanged(int arg1);

private:
    Ui::SetTimeDialog *ui;
    int mode = 0;
};
