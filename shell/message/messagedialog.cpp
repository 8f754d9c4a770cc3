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
    dialog.ui->CheckedButton->hide();
    return dialog.run(text);
}

int MessageDialog::questionWithCheck(const QString &text, bool showCheck, bool keepChoice)
{
    MessageDialog dialog;
    dialog.ui->CheckedButton->show();
    if (showCheck) {
        if (!keepChoice)
            noLongerPrompt = false;
        dialog.ui->CheckedButton->setChecked(noLongerPrompt);
        dialog.ui->CheckedButton->show();
    } else {
        dialog.ui->CheckedButton->hide();
    }
    return dialog.run(text);
}

int MessageDialog::information(const QString &text)
{
    MessageDialog dialog;
    dialog.ui->noBtn->hide();
    dialog.ui->CheckedButton->hide();
    dialog.ui->yesBtn->setText(tr("OK"));
    return dialog.run(text);
}

int MessageDialog::run(const QString &text)
{
    ui->msgLabel->setText(text);
    fitText();
    return exec();
}

void MessageDialog::fitText()
{
    // The form is laid out for one or two short lines. The label wraps, and within the part of
    // it that the box shows: the layout widget reaches past the box's right edge.
    QLabel *label = ui->msgLabel;
    const int hidden = ui->layoutWidget->geometry().right() - rect().right();
    label->setContentsMargins(0, 0, qMax(0, hidden), 0);
    ui->verticalLayout->activate();
    label->setMinimumHeight(label->heightForWidth(label->width()));
    // More lines than the form has room for: the box grows downwards, its width stays.
    const int missing = ui->verticalLayout->minimumSize().height() - ui->layoutWidget->height();
    if (missing > 0) {
        resize(width(), height() + missing);
        ui->layoutWidget->resize(ui->layoutWidget->width(), ui->layoutWidget->height() + missing);
    }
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
