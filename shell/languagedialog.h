#pragma once

#include <QDialog>

namespace Ui {
class LanguageDialog;
}

// Switches the interface between English and Chinese; with the user's consent it restarts the
// main window at once (event loop exit code 1) after the serial port has been released.
class LanguageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageDialog(QWidget *parent = nullptr);
    ~LanguageDialog() override;

private slots:
    void on_okBtn_clicked();

private:
    Ui::LanguageDialog *ui;
};
