// The Connect and About dialogs and the title bar they carry.
#include "aboutdialog.h"
#include "connectdialog.h"
#include "dialogtitlebar.h"
#include "uart.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `answer` on the dialog once its modal loop is running; returns exec()'s result.
int execAnswered(QDialog &dialog, const std::function<void(QDialog &)> &answer)
{
    // Queued before exec() because exec() blocks: the timer fires on the first pass of the
    // dialog's own event loop. Capturing the dialog by reference is fine, as it outlives that
    // loop.
    QTimer::singleShot(0, &dialog, [&dialog, answer] {
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        answer(dialog);
    });
    return dialog.exec();
}

} // namespace

// The static fields of Uart link the dialogs to these tests: init() fills them, the Connect dialog
// reads its ports from them and writes the choice back on OK, and the tests then compare them.
class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void connectDialogListsTheScannedPorts();
    void connectDialogCloses_data();
    void connectDialogCloses();
    void aboutDialogShowsTheVersion();
    void aboutDialogClosesFromItsTitleBar();
    void titleBarTakesAnyTitle();
};

void DialogsTest::init()
{
    // Statics keep their values between tests, so they are set again before every test and data
    // row.
    Uart::portNames = QStringList{QStringLiteral("/dev/pts/7"), QStringLiteral("ttyUSB0"),
                                  QStringLiteral("ttyUSB1")};
    // This name and the rate below differ from every result expected after OK, so finding them
    // afterwards shows that the dialog wrote nothing.
    Uart::portName = QStringLiteral("unchanged");
    Uart::baudRate = 1234;
}

void DialogsTest::connectDialogListsTheScannedPorts()
{
    ConnectDialog dialog;
    dialog.loadPorts();
    auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("portCombo"));
    // Stops the test here if the combo box is missing, before the pointer is used.
    QVERIFY(ports);
    QCOMPARE(ports->count(), 3);
    QCOMPARE(ports->itemText(0), QStringLiteral("/dev/pts/7"));
    QCOMPARE(ports->itemText(2), QStringLiteral("ttyUSB1"));
    // The first port is preselected, which is why OK without any choice yields /dev/pts/7.
    QCOMPARE(ports->currentIndex(), 0);
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
}

enum class CloseBy { Ok, OkAt115200, OkSecondPort, Escape, TitleBar };
// Lets QVariant and the test data table hold the enum, as addColumn and QFETCH require.
Q_DECLARE_METATYPE(CloseBy)

void DialogsTest::connectDialogCloses_data()
{
    QTest::addColumn<CloseBy>("how");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<int>("cancelSignals");

    // OK as the dialog opens keeps the rate of the scan, so the chosen meter answers.
    QTest::newRow("OK untouched") << CloseBy::Ok << 9600 << "/dev/pts/7" << 0;
    QTest::newRow("OK at 115200") << CloseBy::OkAt115200 << 115200 << "/dev/pts/7" << 0;
    // Index 1 of the list from init() is ttyUSB0, while the rate stays at 9600 because only the
    // port is changed.
    QTest::newRow("OK second port") << CloseBy::OkSecondPort << 9600 << "ttyUSB0" << 0;
    // Esc and the title bar both leave the fields from init() alone, but only the title bar emits
    // closeConnectDialog.
    QTest::newRow("Esc") << CloseBy::Escape << 1234 << "unchanged" << 0;
    QTest::newRow("title bar") << CloseBy::TitleBar << 1234 << "unchanged" << 1;
}

void DialogsTest::connectDialogCloses()
{
    QFETCH(CloseBy, how);
    ConnectDialog dialog;
    dialog.loadPorts();
    // Has to exist before the dialog runs, since a spy records only what is emitted after its
    // creation.
    QSignalSpy cancelled(&dialog, &ConnectDialog::closeConnectDialog);

    const int result = execAnswered(dialog, [how](QDialog &d) {
        auto *rates = d.findChild<QComboBox *>(QStringLiteral("baudRateCombo"));
        auto *ports = d.findChild<QComboBox *>(QStringLiteral("portCombo"));
        // The first switch makes the selection and the second closes the dialog. For OkAt115200
        // the first sets the rate, then the second falls to its default and clicks okBtn.
        switch (how) {
        case CloseBy::OkAt115200:
            rates->setCurrentText(QStringLiteral("115200"));
            break;
        case CloseBy::OkSecondPort:
            ports->setCurrentIndex(1);
            break;
        default:
            break;
        }
        switch (how) {
        case CloseBy::Escape:
            // Sent to the dialog itself, where QDialog handles Escape without going through any
            // button.
            QTest::keyClick(&d, Qt::Key_Escape);
            break;
        case CloseBy::TitleBar:
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("closeBtn")), Qt::LeftButton);
            break;
        default:
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("okBtn")), Qt::LeftButton);
            break;
        }
    });

    // Closing goes through the close event, which rejects: the result never tells.
    QCOMPARE(result, 0);
    QVERIFY(dialog.isHidden());
    // With the same result for every way of closing, the Uart fields and the signal count are what
    // tell the rows apart.
    QTEST(Uart::baudRate, "baudRate");
    QTEST(Uart::portName, "portName");
    // The cast matches the column's type exactly, which QTEST needs because the return type of
    // count() depends on the Qt version.
    QTEST(int(cancelled.count()), "cancelSignals");
}

void DialogsTest::aboutDialogShowsTheVersion()
{
    AboutDialog dialog;
    // The trailing space is part of the expected text, because the number sits in a label of its
    // own.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Version "));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("versionLabel"))->text(), QStringLiteral("0.0.0.V"));
    QVERIFY(dialog.findChild<QTextBrowser *>(QStringLiteral("logBrowser"))->toPlainText().isEmpty());
    // This label belongs to the title bar. findChild() searches nested children too, so it can be
    // reached from the dialog.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("About"));
}

void DialogsTest::aboutDialogClosesFromItsTitleBar()
{
    AboutDialog dialog;
    // exec() returns only if the click on the bar's button reaches the dialog and closes it, so
    // getting past this call is already part of the test.
    const int result = execAnswered(dialog, [](QDialog &d) {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("closeBtn")), Qt::LeftButton);
    });
    QCOMPARE(result, 0);
    QVERIFY(dialog.isHidden());
}

void DialogsTest::titleBarTakesAnyTitle()
{
    // Used without a dialog around it, to show that the bar itself only emits closeSignal, once
    // per click, and leaves the closing to whoever is connected.
    DialogTitleBar bar;
    QSignalSpy closed(&bar, &DialogTitleBar::closeSignal);
    // A null string is accepted as a title and leaves the label empty.
    bar.setTitle(QString());
    QVERIFY(bar.findChild<QLabel *>(QStringLiteral("titleLabel"))->text().isEmpty());
    QTest::mouseClick(bar.findChild<QPushButton *>(QStringLiteral("closeBtn")), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
