/*
 * Opens the real message boxes and answers them from inside. A test first hands whenModal a lambda
 * that inspects the box and clicks a button or presses Escape, then makes the call that shows the
 * box. That order matters, because the call returns only once the box has been answered. What the
 * lambda saw travels back through captured local variables, which are compared after the call.
 * MessageDialog::noLongerPrompt is static and so shared by all the tests, which is why init clears
 * it before each data row.
 */
#include "messagedialog.h"
#include "modal.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

// The three message boxes: their results, what they show, and the "No longer prompt" flag.
class TestMessageDialog : public QObject
{
    Q_OBJECT

private:
    // Picks the static function that run calls. The data tables carry it as a plain int, because a
    // QFETCH column needs a type known to the meta-type system and this private enum is not
    // declared to it.
    enum Kind { Question, QuestionWithCheck, Information };
    // How the box is closed. Yes also stands for the OK button of the information box, which is
    // the same yesBtn under another caption.
    enum Answer { Yes, No, Esc };

    // Blocks until the box is closed, so whatever answers it has to be set up before this is
    // called. The third argument of questionWithCheck is left at its default here;
    // questionWithCheckShowsTheChoice covers it.
    static int run(Kind kind, const QString &text)
    {
        switch (kind) {
        case Question: return MessageDialog::question(text);
        case QuestionWithCheck: return MessageDialog::questionWithCheck(text, true);
        case Information: return MessageDialog::information(text);
        }
        // Reached only for a value outside the enum. No data row expects -1, so results would fail
        // on it rather than pass by chance.
        return -1;
    }

    // The radio button reacts to clicks on its indicator and text only.
    static QPoint indicator(QWidget *check) { return QPoint(6, check->height() / 2); }

    // Searches the whole widget tree below the dialog by object name and gives nullptr if there is
    // no such button. The names are therefore part of what these tests rely on: renaming one in
    // the form breaks them.
    static QPushButton *button(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    // QtTest calls this before every test function and every data row, so a flag left set by one
    // row cannot leak into the next.
    void init() { MessageDialog::noLongerPrompt = false; }

    // Yes and OK give 1, No and Escape both give 0. The information box has no "no" row, since
    // buttonsShown expects its noBtn to be hidden.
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

    // The text is read while the box is open but compared after it has closed, so a wrong text
    // does not stop the lambda before it has answered the box.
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

    // One row per kind of box. The caption column matters because the same button reads "Yes" in
    // the questions and "OK" in the information box.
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
            // isHidden tells whether the widget itself was hidden, independent of its parents, so
            // the negated value is what the box chose for this button.
            QCOMPARE(!button(dialog, "noBtn")->isHidden(), noShown);
            QCOMPARE(!dialog->findChild<QRadioButton *>("CheckedButton")->isHidden(), checkShown);
            QCOMPARE(button(dialog, "yesBtn")->text(), yesCaption);
            // The answer is of no interest here, but the box must be closed for run to return.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        run(Kind(kind), QStringLiteral("text"));
    }

    // Every text the program shows in the box, in both languages: all of it inside the label
    // and the label inside the box, with the buttons still on it. The form's size stays while
    // the text fits; a text that needs more lines than the form has room for makes the box
    // taller, not wider. The texts are those the program passes to the three static functions,
    // each with every class that shows it (the translation's context); a text missing from the
    // catalogue means this list no longer follows the program.
    void textsReadWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fitsForm");
        struct Shown {
            const char *source;
            Kind kind;
            QVector<const char *> contexts;
        };
        // These five classes show the same three export messages, and a translation is looked up
        // per class. Each message therefore yields one English row and five Chinese ones.
        const QVector<const char *> exporters{"ChartForm", "OpmForm", "PartialOpmForm", "PonOpmForm", "XGPonForm"};
        const Shown shown[] = {
            {"Application needs to be restarted to apply the language change.\nRestart it now?", Question, {"LanguageDialog"}},
            {"Data has not been saved.\nDo you want to save the data first?", QuestionWithCheck, {"MainWindow"}},
            {"Can not switch tab when it's importing datas", Information, {"MainWindow"}},
            {"Sample count can not greater than 65535", Information, {"MainWindow"}},
            {"Whether to stop importing datas?", Question, {"MainWindow"}},
            {"Failed to connect device", Information, {"MainWindow"}},
            {"Time has been synchronized", Information, {"MainWindow"}},
            {"Device has no RTC", Information, {"MainWindow"}},
            {"Whether to clear existing datas?", Question, {"ChartForm"}},
            {"Save Fail,No Data!", Information, exporters},
            {"Failed to export report", Information, exporters},
            {"Report exported", Information, exporters},
        };
        // The translator is only queried directly and never installed, so the application's own
        // language stays as it is. The build root macro must expand to a string literal, because
        // it is joined to "/language" by the preprocessor stage.
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral("language_zh"), QStringLiteral(FOTAVIX_BUILD_ROOT "/language")));
        for (const Shown &s : shown) {
            // The source text serves as the row name, with line breaks replaced so that each name
            // stays on one line of the test log.
            const QByteArray name = QByteArray(s.source).replace('\n', " / ");
            QTest::addRow("%s", name.constData()) << int(s.kind) << QString::fromUtf8(s.source) << true;
            for (const char *context : s.contexts) {
                // The lookup uses the exact source text and class name as its key, and gives an
                // empty string when the catalogue has no such entry. A changed word in the
                // program's text is enough to miss it.
                const QString translated = chinese.translate(context, s.source);
                QVERIFY2(!translated.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(context, name)));
                QTest::addRow("%s (zh, %s)", name.constData(), context) << int(s.kind) << translated << true;
            }
        }
        // Eight short lines are too tall for the form but not too wide, so these rows force the
        // box to grow in height while its width must stay at 315.
        const QString lines = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8");
        QTest::addRow("eight lines, question") << int(Question) << lines << false;
        QTest::addRow("eight lines, with check") << int(QuestionWithCheck) << lines << false;
        QTest::addRow("eight lines, information") << int(Information) << lines << false;
    }

    // Recomputes the space the text needs from the label's own font, alignment and wrapping, then
    // checks the nesting step by step: text in label, text in box, yesBtn in box, and finally the
    // size of the box.
    void textsReadWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, fitsForm);
        bool checked = false;
        whenModal([&](QWidget *dialog) {
            auto *label = dialog->findChild<QLabel *>("msgLabel");
            QCOMPARE(label->text(), text);
            const QRect area = label->contentsRect();
            // The same alignment and wrapping the label paints with. Without the wrap flag a long
            // text would be measured as one wide line and reported as not fitting.
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            // The result is not clipped to the area: a text that is too long gives a rectangle
            // reaching beyond it, which is what the contains check below detects.
            const QRect needed = label->fontMetrics().boundingRect(area, flags, text);
            QVERIFY2(area.contains(needed), qPrintable(QStringLiteral("text needs %1 x %2 at (%3, %4) in %5 x %6")
                                                            .arg(needed.width()).arg(needed.height())
                                                            .arg(needed.x()).arg(needed.y())
                                                            .arg(area.width()).arg(area.height())));
            // Moves a rectangle from the widget's coordinates to those of the dialog, keeping its
            // size, so that nested widgets can be compared with the dialog's own rectangle.
            const auto inBox = [dialog](QWidget *w, const QRect &r) {
                return dialog->rect().contains(QRect(w->mapTo(dialog, r.topLeft()), r.size()));
            };
            QVERIFY(inBox(label, needed));
            QVERIFY(inBox(button(dialog, "yesBtn"), button(dialog, "yesBtn")->rect()));
            QCOMPARE(dialog->width(), 315);
            if (fitsForm)
                QCOMPARE(dialog->height(), 156);
            else
                QVERIFY(dialog->height() > 156);
            // A failing check inside the lambda returns from the lambda only, not from the test.
            // Set after the last check, this shows that all of them were reached.
            checked = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        run(Kind(kind), text);
        QVERIFY(checked);
    }

    // The flag follows the tick at once, whatever the answer; a second click clears both.
    void tickingSetsFlagWhateverTheAnswer()
    {
        // Collects the flag after each of three clicks. Starting from the cleared flag, they must
        // give true, false, true.
        QList<bool> flags;
        whenModal([&](QWidget *dialog) {
            auto *check = dialog->findChild<QRadioButton *>("CheckedButton");
            for (int click = 0; click < 3; ++click) {
                QTest::mouseClick(check, Qt::LeftButton, {}, indicator(check));
                QCOMPARE(check->isChecked(), MessageDialog::noLongerPrompt);
                flags << MessageDialog::noLongerPrompt;
            }
            // Answering No after the third click shows that the tick counts even then: the call
            // returns 0 and the flag is still true.
            QTest::mouseClick(button(dialog, "noBtn"), Qt::LeftButton);
        });
        QCOMPARE(MessageDialog::questionWithCheck(QStringLiteral("Save first?"), true), 0);
        QCOMPARE(flags, (QList<bool>{true, false, true}));
        QVERIFY(MessageDialog::noLongerPrompt);
    }

    // A new question starts with the choice and the flag cleared; the same question asked
    // again shows the choice as the user left it.
    void questionWithCheckShowsTheChoice_data()
    {
        // The flag before the call acts as the earlier choice. With keepChoice false a set flag is
        // dropped; with keepChoice true the button starts out as the flag says.
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("keepChoice");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("new question, flag set") << true << false << false;
        QTest::newRow("asked again, ticked") << true << true << true;
        QTest::newRow("asked again, not ticked") << false << true << false;
    }

    void questionWithCheckShowsTheChoice()
    {
        QFETCH(bool, flag);
        QFETCH(bool, keepChoice);
        QFETCH(bool, ticked);
        MessageDialog::noLongerPrompt = flag;
        // Both start as the opposite of the expected value, so the comparisons fail if the lambda
        // never ran. With ticked false they begin as true.
        bool shownTicked = !ticked;
        bool flagWhileShown = !ticked;
        whenModal([&](QWidget *dialog) {
            shownTicked = dialog->findChild<QRadioButton *>("CheckedButton")->isChecked();
            flagWhileShown = MessageDialog::noLongerPrompt;
            QTest::mouseClick(button(dialog, "yesBtn"), Qt::LeftButton);
        });
        QCOMPARE(MessageDialog::questionWithCheck(QStringLiteral("Save first?"), true, keepChoice), 1);
        QCOMPARE(shownTicked, ticked);
        QCOMPARE(flagWhileShown, ticked);
        QCOMPARE(MessageDialog::noLongerPrompt, ticked);
    }

    // Both values are needed: the set row notices a question that clears the flag, the clear row
    // one that sets it.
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

// Supplies main with an application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestMessageDialog)
#include "test_messagedialog.moc"
