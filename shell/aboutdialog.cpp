/*
 * Sets up a frameless dialog, which has no window-manager close button, so the embedded title
 * bar's signal is wired to close().
 */
#include "aboutdialog.h"
#include "ui_aboutdialog.h"

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui->titleWidget->setTitle(tr("About"));
    ui->versionLabel->setText(QStringLiteral("0.0.0.V"));
    connect(ui->titleWidget, &DialogTitleBar::closeSignal, this, &QDialog::close);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}
