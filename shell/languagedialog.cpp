/*
 * Lets the user choose between two interface languages and stores a changed choice. The answer to
 * the restart question only decides whether the translators are reloaded and the event loop is
 * left at once.
 */
#include "languagedialog.h"
#include "ui_languagedialog.h"

#include "configuration.h"
#include "messagedialog.h"
#include "uartworker.h"

#include <QCoreApplication>

LanguageDialog::LanguageDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::LanguageDialog)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui->titleWidget->setTitle(tr("Language"));
    connect(ui->titleWidget, &DialogTitleBar::closeSignal, this, &QDialog::close);
    const int language = Configuration::language();
    // The combo index doubles as the language number.
    ui->languageCombo->setCurrentIndex(language == 1 ? 1 : 0);
}

LanguageDialog::~LanguageDialog()
{
    delete ui;
}

void LanguageDialog::on_okBtn_clicked()
{
    const int n = ui->languageCombo->currentIndex();
    // An empty selection has index -1 and ends here too.
    if (n == Configuration::language() || (n != 0 && n != 1)) {
        close();
        return;
    }
    if (MessageDialog::question(
            tr("Application needs to be restarted to apply the language change.\nRestart it now?"))
        == 1) {
        Configuration::setLanguage(n, true);
        Configuration::saveLanguage();
        // The next window must find the worker idle and without a port.
        UartWorker::instance()->releasePort(false);
        // This only asks the event loop to end, so close() below still runs.
        QCoreApplication::exit(1);
    } else {
        Configuration::setLanguage(n, false);
        Configuration::saveLanguage();
    }
    close();
}
