#include "menuwidget.h"
#include "ui_menuwidget.h"

#include "aboutdialog.h"
#include "languagedialog.h"
#include "uartworker.h"

#include <QPointer>

MenuWidget::MenuWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MenuWidget)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    ui->connectBtn->hide();
    // Read once: the menu is short-lived and closes after every action.
    ui->syncTimeBtn->setEnabled(UartWorker::instance()->isConnected());
}

MenuWidget::~MenuWidget()
{
    delete ui;
}

void MenuWidget::on_syncTimeBtn_clicked()
{
    emit syncDateTime();
    close();
}

void MenuWidget::on_optionalInstructionBtn_clicked()
{
    // No instructions ship with the program; the entry stays open and inert.
}

// A popup may be closed (and so deleted) by a click outside it while the dialog runs.
template<typename Dialog>
static void runThenClose(MenuWidget *menu)
{
    QPointer<MenuWidget> alive(menu);
    {
        Dialog dialog;
        dialog.exec();
    }
    if (alive)
        alive->close();
}

void MenuWidget::on_languageBtn_clicked()
{
    runThenClose<LanguageDialog>(this);
}

void MenuWidget::on_aboutBtn_clicked()
{
    runThenClose<AboutDialog>(this);
}
