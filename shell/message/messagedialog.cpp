#include "messagedialog.h"
#include "ui_messagedialog.h"

bool MessageDialog::noLongerPrompt = false;

MessageDialog::MessageDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MessageDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint, true);
}

MessageDialog::~MessageDialog()
{
    delete ui;
}

int MessageDialog::question(const QString &text)
{
    MessageDialog dialog;
    dialog.ui->msgLabel->setText(text);
    dialog.ui->CheckedButton->hide();
    return dialog.exec();
}

int MessageDialog::questionWithCheck(const QString &text, bool showCheck)
{
    MessageDialog dialog;
    dialog.ui->msgLabel->setText(text);
    dialog.ui->CheckedButton->show();
    if (showCheck) {
        noLongerPrompt = false;
        dialog.ui->CheckedButton->setChecked(false);
        dialog.ui->CheckedButton->show();
    } else {
        dialog.ui->CheckedButton->hide();
    }
    return dialog.exec();
}

int MessageDialog::information(const QString &text)
{
    MessageDialog dialog;
    dialog.ui->msgLabel->setText(text);
    dialog.ui->noBtn->hide();
    dialog.ui->CheckedButton->hide();
    dialog.ui->yesBtn->setText(tr("OK"));
    return dialog.exec();
}

void MessageDialog::on_yesBtn_clicked()
{
    accept();
    close();
}

void MessageDialog::on_noBtn_clicked()
{
    reject();
    close();
}

void MessageDialog::on_CheckedButton_clicked(bool checked)
{
    noLongerPrompt = checked;
}
