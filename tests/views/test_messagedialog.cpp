#include "messagedialog.h"
#include "modal.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The three message boxes: their results, what they show, and the "No longer prompt" flag.
class TestMessageDialog : public QObject
{
    Q_OBJECT

private:
    enum Kind { Question, QuestionWithCheck, Information };
    enum Answer { Yes, No, Esc };

    static int run(Kind kind, const QString &text)
    {
        switch (kind) {
        case Question: return MessageDialog::question(text);
        case QuestionWithCheck: return MessageDialog::questionWithCheck(text, true);
        case Information: return MessageDialog::information(text);
        }
        return -1;
    }

    // The radio button reacts to clicks on its indicator and text only.
    static QPoint indicator(QWidget *check) { return QPoint(6, check->height() / 2); }

    static QPushButton *button(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    void init() { MessageDialog::noLongerPrompt = false; }

    void results_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addRow("question yes") << int(Question) << int(Yes) << 1;
        QTest::addRow("question no") << int(Question) << int(No) << 0;
        QTest::addRow("question esc") << int(Question) << int(Esc) << 0;
        QTest::addRow("with check yes") << int(QuestionWithCheck) << int(Yes) << 1;
        QTest::addRow("with check no") << int(QuestionWithCheck) << int(No) << 0;
        QTest::addRow("with check esc") << int(QuestionWithCheck) << int(Esc) << 0;
        QTest::addRow("information ok") << int(Information) << int(Yes) << 1;
        QTest::addRow("information esc") << int(Information) << int(Esc) << 0;
    }

    void results()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(int, result);
        QString shown;
        whenModal([&](QWidget *dialog) {
            shown = messageText(dialog);
            if (answer == Esc)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(button(dialog, answer == Yes ? "yesBtn" : "noBtn"), Qt::LeftButton);
        });
        QCOMPARE(run(Kind(kind), QStringLiteral("Saved?")), result);
        QCOMPARE(shown, QStringLiteral("Saved?"));
    }

    void buttonsShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("noShown");
        QTest::addColumn<bool>("checkShown");
        QTest::addColumn<QString>("yesCaption");
        QTest::addRow("question") << int(Question) << true << false << "Yes";
        QTest::addRow("with check") << int(QuestionWithCheck) << true << true << "Yes";
        QTest::addRow("information") << int(Information) << false << false << "OK";
    }

    void buttonsShown()
    {
        QFETCH(int, kind);
        QFETCH(bool, noShown);
        QFETCH(bool, checkShown);
        QFETCH(QString, yesCaption);
        whenModal([&](QWidget *dialog) {
            QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(dialog->size(), QSize(315, 156));
            QCOMPARE(!button(dialog, "noBtn")->isHidden(), noShown);
            QCOMPARE(!dialog->findChild<QRadioButton *>("CheckedButton")->isHidden(), checkShown);
            QCOMPARE(button(dialog, "yesBtn")->text(), yesCaption);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        run(Kind(kind), QStringLiteral("text"));
    }

    // A long text stays on one line and the box keeps its size.
    void longTextKeepsSize()
    {
        whenModal([](QWidget *dialog) {
            auto *label = dialog->findChild<QLabel *>("msgLabel");
            QVERIFY(!label->wordWrap());
            QCOMPARE(dialog->size(), QSize(315, 156));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        MessageDialog::information(QString(300, QLatin1Char('x')));
    }

    // The flag follows the tick at once, whatever the answer; a second click clears both.
    void tickingSetsFlagWhateverTheAnswer()
    {
        QList<bool> flags;
        whenModal([&](QWidget *dialog) {
            auto *check = dialog->findChild<QRadioButton *>("CheckedButton");
            for (int click = 0; click < 3; ++click) {
                QTest::mouseClick(check, Qt::LeftButton, {}, indicator(check));
                QCOMPARE(check->isChecked(), MessageDialog::noLongerPrompt);
                flags << MessageDialog::noLongerPrompt;
            }
            QTest::mouseClick(button(dialog, "noBtn"), Qt::LeftButton);
        });
        QCOMPARE(MessageDialog::questionWithCheck(QStringLiteral("Save first?"), true), 0);
        QCOMPARE(flags, (QList<bool>{true, false, true}));
        QVERIFY(MessageDialog::noLongerPrompt);
    }

    void questionWithCheckStartsUnticked()
    {
        MessageDialog::noLongerPrompt = true;
        bool ticked = true;
        bool flagWhileShown = true;
        whenModal([&](QWidget *dialog) {
            ticked = dialog->findChild<QRadioButton *>("CheckedButton")->isChecked();
            flagWhileShown = MessageDialog::noLongerPrompt;
            QTest::mouseClick(button(dialog, "yesBtn"), Qt::LeftButton);
        });
        QCOMPARE(MessageDialog::questionWithCheck(QStringLiteral("Save first?"), true), 1);
        QVERIFY(!ticked);
        QVERIFY(!flagWhileShown);
        QVERIFY(!MessageDialog::noLongerPrompt);
    }

    void questionLeavesFlagAlone_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::newRow("set") << true;
        QTest::newRow("clear") << false;
    }

    void questionLeavesFlagAlone()
    {
        QFETCH(bool, flag);
        MessageDialog::noLongerPrompt = flag;
        whenModal([](QWidget *dialog) { QTest::mouseClick(button(dialog, "yesBtn"), Qt::LeftButton); });
        MessageDialog::question(QStringLiteral("Stop?"));
        QCOMPARE(MessageDialog::noLongerPrompt, flag);
    }
};

QTEST_MAIN(TestMessageDialog)
#include "test_messagedialog.moc"
