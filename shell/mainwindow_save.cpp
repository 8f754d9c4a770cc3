// Saving: the save button and the save-first prompt.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "messagedialog.h"
#include "savefolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QStandardPaths>

namespace SaveFolder {

std::function<QString()> chooser;

QString choose()
{
    if (chooser)
        return chooser();
    return QFileDialog::getExistingDirectory(nullptr, QCoreApplication::translate("MainWindow", "Save file"),
                                             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                             QFileDialog::ShowDirsOnly);
}

} // namespace SaveFolder

void MainWindow::on_saveBtn_clicked()
{
    if (busy)
        return;
    chooseFolderAndExport();
}

void MainWindow::isSaveInfo()
{
    if (unsaved) {
        promptSuppressed = MessageDialog::noLongerPrompt;
        if (promptSuppressed) {
            qDebug() << "show out!";
        } else {
            // What follows the prompt discards the data, so a report that could not be
            // written asks again: the user picks another folder or lets the data go. The
            // repeated question keeps the user's "No longer prompt" choice.
            const QString question = tr("Data has not been saved.\nDo you want to save the data first?");
            bool again = false;
            while (MessageDialog::questionWithCheck(question, true, again) == 1 && !busy && !chooseFolderAndExport())
                again = true;
        }
    }
    unsaved = false;
}

bool MainWindow::chooseFolderAndExport()
{
    const QString dir = SaveFolder::choose();
    if (dir.isEmpty())
        return true;
    bool written = true;
    switch (currentTab) {
    case 1: written = ui->opmTable->exportReport(dir); break;
    case 3: written = ui->PartialOpmWaveTable->exportReport(dir); break;
    case 4: written = ui->ponOpmTable->exportReport(dir); break;
    case 5: written = ui->xGPonTable->exportReport(dir); break;
    case 7: written = ui->chart->exportReport(dir); break;
    default: break; // the multi-wave and FTTx tabs have no report
    }
    if (written)
        unsaved = false;
    return written;
}
