#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// Frameless box with the program's version.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

private:
    Ui::AboutDialog *ui;
};
