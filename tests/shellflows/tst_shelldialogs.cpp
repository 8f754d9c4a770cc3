// The Set-time and Language dialogs and the popup menu.
#include "configuration.h"
#include "languagedialog.h"
#include "menuwidget.h"
#include "messagedialog.h"
#include "settimedialog.h"
#include "uartworker.h"

#include "modal.h"
#include "workerthread.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Resolved afresh on each call, so it names the test location only after initTestCase() has
// switched test mode on.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

// Opens the ini file itself rather than asking Configuration, so a test can tell a stored choice
// from one held in memory. A missing key gives an invalid QVariant, whose toInt() is 0 as well.
QVariant storedLanguage()
{
    return QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("language"));
}

// What a data row types into the three spin boxes. It stays an aggregate so that rows can write
// Entry{2, 15, 0}.
struct Entry
{
    int hours;
    int minutes;
    int seconds;
};

} // namespace

// Lets Entry travel through QVariant, which addColumn<Entry>() and QFETCH need. The macro
// specialises a template of Qt's, so it has to stand at global scope, after the unnamed namespace
// is closed.
Q_DECLARE_METATYPE(Entry)

class ShellDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void setTimeEntries_data();
    void setTimeEntries();
    void setTimeTopHourLocksTheRest();
    void setTimeCancelled_data();
    void setTimeCancelled();

    void languageUnchangedAsksNothing();
    void languageDeclinedRestartStillStores();
    void languageUnknownStoredValueShowsEnglish();
    void languageRestartReleasesThePortAndExitsWithOne();

    void menuOffersFourEntries();
    void menuInstructionEntryStaysOpen();
    void menuSyncEntrySignalsAndCloses();
    void menuAboutRunsTheDialogThenGoes();
};

void ShellDialogsTest::initTestCase()
{
    // Must come before the first settingsFile() call: init() deletes that file, and without test
    // mode it would be the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before each test function and again before each data row. All of them share one process, so
// the language in memory has to be put back along with the file. languageUnchangedAsksNothing()
// relies on no settings file existing when this returns.
void ShellDialogsTest::init()
{
    QFile::remove(settingsFile());
    Configuration::setLanguage(0, false);
}

void ShellDialogsTest::cleanupTestCase()
{
    // The restart's port release runs in the worker's thread: let it end before the process
    // tears down the serial state.
    WorkerThread::releasePort();
}

// Mode 0 asks for an interval, mode 1 for a sampling time; the expected result is in seconds
// either way, e.g. 2 h 15 min is 2 * 3600 + 15 * 60 = 8100. The one-hour and 24-hour rows sit on
// each mode's top hour.
void ShellDialogsTest::setTimeEntries_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("seconds");

    QTest::newRow("interval 30 s") << 0 << Entry{0, 0, 30} << 30;
    QTest::newRow("interval 59 min 59 s") << 0 << Entry{0, 59, 59} << 3599;
    QTest::newRow("interval one hour") << 0 << Entry{1, 0, 0} << 3600;
    QTest::newRow("interval zero is the caller's to refuse") << 0 << Entry{0, 0, 0} << 0;
    QTest::newRow("time 2 h 15 min") << 1 << Entry{2, 15, 0} << 8100;
    QTest::newRow("time 24 h") << 1 << Entry{24, 0, 0} << 86400;
    QTest::newRow("time 23 h 59 min") << 1 << Entry{23, 59, 0} << 86340;
}

void ShellDialogsTest::setTimeEntries()
{
    QFETCH(int, mode);
    QFETCH(Entry, entry);
    QFETCH(int, seconds);

    bool secondsShown = true;
    // Planned before getTime(), which does not return until the dialog is closed. The locals
    // captured by reference therefore outlive the callback.
    onNextModal([&](QWidget *dialog) {
        // Read while the dialog is open. isVisibleTo() leaves the dialog's own visibility out of
        // the question and tells only whether the field is hidden within it.
        secondsShown = dialog->findChild<QSpinBox *>(QStringLiteral("secSpinBox"))->isVisibleTo(dialog)
                       && dialog->findChild<QLabel *>(QStringLiteral("secLabel"))->isVisibleTo(dialog);
        dialog->findChild<QSpinBox *>(QStringLiteral("hourSpinBox"))->setValue(entry.hours);
        dialog->findChild<QSpinBox *>(QStringLiteral("minSpinBox"))->setValue(entry.minutes);
        dialog->findChild<QSpinBox *>(QStringLiteral("secSpinBox"))->setValue(entry.seconds);
        dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    // No row expects -1, so even the zero row proves that getTime() wrote a result.
    int result = -1;
    QCOMPARE(SetTimeDialog::getTime(mode, &result), 1);
    QCOMPARE(result, seconds);
    QCOMPARE(secondsShown, mode == 0);
}

void ShellDialogsTest::setTimeTopHourLocksTheRest()
{
    // Interval: the full hour forces minutes and seconds to 0 and keeps them there; back at
    // hour 0 they reach 59 again, and the hour never exceeds 1.
    onNextModal([](QWidget *dialog) {
        auto *hours = dialog->findChild<QSpinBox *>(QStringLiteral("hourSpinBox"));
        auto *minutes = dialog->findChild<QSpinBox *>(QStringLiteral("minSpinBox"));
        auto *seconds = dialog->findChild<QSpinBox *>(QStringLiteral("secSpinBox"));
        minutes->setValue(30);
        seconds->setValue(20);
        // Above the interval's top hour on purpose: the spin box clamps 5 to its maximum of 1, and
        // reaching 1 wipes the 30 minutes and 20 seconds entered before.
        hours->setValue(5);
        QCOMPARE(hours->value(), 1);
        QCOMPARE(minutes->value(), 0);
        QCOMPARE(seconds->value(), 0);
        minutes->setValue(10);
        QCOMPARE(minutes->value(), 0);
        hours->setValue(0);
        minutes->setValue(59);
        seconds->setValue(59);
        QCOMPARE(minutes->value(), 59);
        QCOMPARE(seconds->value(), 59);
        dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    int result = -1;
    QCOMPARE(SetTimeDialog::getTime(0, &result), 1);
    // 59 * 60 + 59: the values entered after the lock was lifted, with nothing left of the earlier
    // ones.
    QCOMPARE(result, 3599);

    // Time: 24 hours forces the minutes to 0.
    onNextModal([](QWidget *dialog) {
        auto *hours = dialog->findChild<QSpinBox *>(QStringLiteral("hourSpinBox"));
        auto *minutes = dialog->findChild<QSpinBox *>(QStringLiteral("minSpinBox"));
        minutes->setValue(45);
        // Clamped to 24 in the same way, which drops the 45 minutes; one hour less makes them
        // available again.
        hours->setValue(30);
        QCOMPARE(hours->value(), 24);
        QCOMPARE(minutes->value(), 0);
        minutes->setValue(45);
        QCOMPARE(minutes->value(), 0);
        hours->setValue(23);
        minutes->setValue(45);
        QCOMPARE(minutes->value(), 45);
        dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    QCOMPARE(SetTimeDialog::getTime(1, &result), 1);
    QCOMPARE(result, 23 * 3600 + 45 * 60);
}

void ShellDialogsTest::setTimeCancelled_data()
{
    QTest::addColumn<bool>("byTitleBar");
    QTest::newRow("Esc") << false;
    QTest::newRow("title bar") << true;
}

void ShellDialogsTest::setTimeCancelled()
{
    QFETCH(bool, byTitleBar);
    onNextModal([byTitleBar](QWidget *dialog) {
        // An edit before the cancel, so that a dialog which wrote its fields regardless would show
        // up as 40 in the result.
        dialog->findChild<QSpinBox *>(QStringLiteral("secSpinBox"))->setValue(40);
        if (byTitleBar)
            dialog->findChild<QPushButton *>(QStringLiteral("closeBtn"))->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // A cancelled dialog returns 0 and must leave the caller's variable as it was.
    int result = 1234;
    QCOMPARE(SetTimeDialog::getTime(0, &result), 0);
    QCOMPARE(result, 1234);
}

void ShellDialogsTest::languageUnchangedAsksNothing()
{
    LanguageDialog dialog;
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("languageCombo"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->itemText(1), QString::fromUtf8("中文"));
    // A question would block here: only the dialog itself may be modal.
    onNextModal([&dialog](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    // OK on an unchanged language ends with 0, the value of QDialog::Rejected, and the checks
    // below show that nothing was stored.
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(!QFile::exists(settingsFile()));
    QCOMPARE(Configuration::language(), 0);
}

void ShellDialogsTest::languageDeclinedRestartStillStores()
{
    LanguageDialog dialog;
    onNextModal([&dialog](QWidget *) {
        dialog.findChild<QComboBox *>(QStringLiteral("languageCombo"))->setCurrentIndex(1);
        // The question opens inside the OK click and blocks it, so its answer has to be planned
        // first. The language dialog, already modal at that point, is passed along.
        clickOnNextModal("noBtn", &dialog);
        dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    dialog.exec();
    QCOMPARE(Configuration::language(), 1);
    QCOMPARE(storedLanguage().toInt(), 1);

    // The next opening preselects the stored choice, so OK on it changes nothing.
    LanguageDialog again;
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("languageCombo"))->currentIndex(), 1);
}

// Index 2 has no entry of its own here, so the combo falls back to 0. OK then counts as a change
// from 2 to 0: the question comes up, and 0 is stored although the user never touched the combo.
void ShellDialogsTest::languageUnknownStoredValueShowsEnglish()
{
    Configuration::setLanguage(2, false);
    LanguageDialog dialog;
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("languageCombo"))->currentIndex(), 0);
    bool asked = false;
    onNextModal([&](QWidget *) {
        onNextModal([&](QWidget *question) {
            asked = true;
            question->findChild<QPushButton *>(QStringLiteral("noBtn"))->click();
        }, &dialog);
        dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    dialog.exec();
    QVERIFY(asked);
    QCOMPARE(storedLanguage().toInt(), 0);
}

void ShellDialogsTest::languageRestartReleasesThePortAndExitsWithOne()
{
    UartWorker *worker = UartWorker::instance();
    QPointer<LanguageDialog> dialog = new LanguageDialog;
    // Fires once QApplication::exec() below is running, so that the restart's exit has an
    // application loop to end. The dialog's own loop is nested inside this timer call.
    QTimer::singleShot(0, dialog, [dialog] {
        onNextModal([dialog](QWidget *) {
            dialog->findChild<QComboBox *>(QStringLiteral("languageCombo"))->setCurrentIndex(1);
            clickOnNextModal("yesBtn", dialog);
            dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
        });
        dialog->exec();
    });
    // exit(1) ends every running loop, the dialog's and this one.
    QCOMPARE(QApplication::exec(), 1);
    // The application loop can return only after the nested dialog->exec() has, so the dialog is
    // closed and no loop of its own is running when it is deleted.
    QVERIFY(!dialog->isVisible());
    delete dialog;
    QCOMPARE(Configuration::language(), 1);
    QCOMPARE(storedLanguage().toInt(), 1);
    QVERIFY(!worker->isConnected());
}

void ShellDialogsTest::menuOffersFourEntries()
{
    QWidget window;
    // On the heap because WA_DeleteOnClose makes the menu delete itself when closed.
    auto *menu = new MenuWidget(&window);
    QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(menu->windowFlags() & Qt::Popup);
    menu->show();
    QStringList shown;
    for (QPushButton *entry : menu->findChildren<QPushButton *>()) {
        if (entry->isVisible())
            shown << entry->objectName();
    }
    // Sorted so that the comparison depends on which entries are visible, not on the order in
    // which the menu creates them.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, (QStringList{"aboutBtn", "languageBtn", "optionalInstructionBtn", "syncTimeBtn"}));
    // No meter: "Synchronize time" is offered disabled.
    QVERIFY(!menu->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"))->isEnabled());
    menu->close();
}

void ShellDialogsTest::menuInstructionEntryStaysOpen()
{
    QWidget window;
    QPointer<MenuWidget> menu = new MenuWidget(&window);
    menu->show();
    menu->findChild<QPushButton *>(QStringLiteral("optionalInstructionBtn"))->click();
    // A menu closed by the click would be deleted only through a deferred event, which no loop
    // handles here. Sending such events now would clear the QPointer, so the next check can really
    // fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    menu->close();
}

void ShellDialogsTest::menuSyncEntrySignalsAndCloses()
{
    QWidget window;
    QPointer<MenuWidget> menu = new MenuWidget(&window);
    QSignalSpy sync(menu.data(), &MenuWidget::syncDateTime);
    QSignalSpy gone(menu.data(), &QObject::destroyed);
    menu->show();
    auto *entry = menu->findChild<QPushButton *>(QStringLiteral("syncTimeBtn"));
    // Without a meter the entry is disabled, and click() does nothing on a disabled button.
    entry->setEnabled(true);
    entry->click();
    QCOMPARE(sync.count(), 1);
    // The signal arrives during the click, but the deletion needs the event loop, hence the
    // waiting comparison. Both spies are objects of their own and can be read after the menu is
    // gone.
    QTRY_COMPARE(gone.count(), 1);
}

void ShellDialogsTest::menuAboutRunsTheDialogThenGoes()
{
    QWidget window;
    QPointer<MenuWidget> menu = new MenuWidget(&window);
    menu->show();
    QString opened;
    // The class name is taken while the dialog is open. The click returns only after Escape has
    // closed it, which is why `opened` can be compared straight away, while the menu's deletion
    // has to be waited for.
    onNextModal([&opened](QWidget *about) {
        opened = about->metaObject()->className();
        QTest::keyClick(about, Qt::Key_Escape);
    }, menu);
    menu->findChild<QPushButton *>(QStringLiteral("aboutBtn"))->click();
    QCOMPARE(opened, QStringLiteral("AboutDialog"));
    QTRY_VERIFY(!menu);
}

// Supplies the QApplication that the widgets need but does not enter its event loop, which leaves
// languageRestartReleasesThePortAndExitsWithOne() free to run that loop and check its exit code.
QTEST_MAIN(ShellDialogsTest)
#include "tst_shelldialogs.moc"
