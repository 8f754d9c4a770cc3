/*
 * Drives the page bar as a user would and compares it with a one-line text picture of its visible
 * buttons. setUp brings a bar to a given page count and page, a test then clicks a button or types
 * a number, and barText gives the new picture. A QSignalSpy on gotoPage records what the bar asks
 * for. The spy is created after setUp, because setUp may itself type a page number and so emit the
 * signal.
 */
#include "pagewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The page bar: which buttons it shows for a page count and current page, and what the user's
// clicks and typed numbers make it ask for.
class TestPageWidget : public QObject
{
    Q_OBJECT

private:
    // The bar as the user sees it, e.g. "<< 1 ... 4 [5] 6 ... 20 >>" (checked page in brackets).
    static QString barText(PageWidget &bar)
    {
        // Walks the layout in its own order, so the text lists the buttons as they are arranged in
        // the bar. Hidden widgets and layout items without a widget are left out, and so is the
        // line edit, being neither label nor push button.
        QStringList parts;
        QLayout *layout = bar.layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget *widget = layout->itemAt(i)->widget();
            if (!widget || widget->isHidden())
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                parts << label->text();
            } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
                // The OK button belongs to the number field, not to the row of pages, and would
                // otherwise turn up in every expected text.
                if (button->objectName() == QLatin1String("okButton"))
                    continue;
                parts << (button->isChecked() ? QStringLiteral("[%1]").arg(button->text()) : button->text());
            }
        }
        return parts.join(QLatin1Char(' '));
    }

    // Finds a page button by its caption among the visible ones. A page that lies behind "..." has
    // no button, so this gives nullptr; data rows that click must name a page the bar shows at
    // that moment.
    static QPushButton *pageButton(PageWidget &bar, int page)
    {
        QLayout *layout = bar.layout();
        for (int i = 0; i < layout->count(); ++i) {
            // The cast gives nullptr for items without a widget and for other widgets, so both are
            // skipped by the test below.
            auto *button = qobject_cast<QPushButton *>(layout->itemAt(i)->widget());
            if (button && !button->isHidden() && button->text() == QString::number(page))
                return button;
        }
        return nullptr;
    }

    static QPushButton *named(PageWidget &bar, const char *name)
    {
        return bar.findChild<QPushButton *>(QLatin1String(name));
    }

    // Setting the text from code does not emit editingFinished, so it is the click on OK that
    // applies the number.
    static void type(PageWidget &bar, const QString &text)
    {
        bar.findChild<QLineEdit *>("lineEdit")->setText(text);
        QTest::mouseClick(named(bar, "okButton"), Qt::LeftButton);
    }

    // A bar of `count` pages showing page `current`, reached the way a user would.
    static void setUp(PageWidget &bar, int count, int current)
    {
        // The count has to come first, since a number past the last page is ignored. A fresh bar
        // already stands on page 1, so nothing is typed for that.
        bar.setPageCount(count);
        if (current != 1)
            type(bar, QString::number(current));
    }

private slots:
    // Up to 7 pages are all listed. From 8 on, the first four pages show 1 to 5 and the last, and
    // the last four pages show 1 and the final six; any page between shows just its two
    // neighbours. With 20 pages, 5 and 16 are the outermost of these middle pages, and 17 is the
    // first that shows 15 to 20.
    void bars_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("bar");
        QTest::newRow("2/1") << 2 << 1 << "<< [1] 2 >>";
        QTest::newRow("2/2") << 2 << 2 << "<< 1 [2] >>";
        QTest::newRow("3/2") << 3 << 2 << "<< 1 [2] 3 >>";
        QTest::newRow("7/4") << 7 << 4 << "<< 1 2 3 [4] 5 6 7 >>";
        QTest::newRow("8/4") << 8 << 4 << "<< 1 2 3 [4] 5 ... 8 >>";
        QTest::newRow("8/5") << 8 << 5 << "<< 1 ... 3 4 [5] 6 7 8 >>";
        QTest::newRow("20/1") << 20 << 1 << "<< [1] 2 3 4 5 ... 20 >>";
        QTest::newRow("20/5") << 20 << 5 << "<< 1 ... 4 [5] 6 ... 20 >>";
        QTest::newRow("20/16") << 20 << 16 << "<< 1 ... 15 [16] 17 ... 20 >>";
        QTest::newRow("20/17") << 20 << 17 << "<< 1 ... 15 16 [17] 18 19 20 >>";
        QTest::newRow("20/20") << 20 << 20 << "<< 1 ... 15 16 17 18 19 [20] >>";
        QTest::newRow("656/300") << 656 << 300 << "<< 1 ... 299 [300] 301 ... 656 >>";
    }

    // Reaches the page by typing, so the rows check both that the number is accepted and how the
    // bar is laid out around it.
    void bars()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, bar);
        PageWidget widget;
        setUp(widget, count, current);
        QVERIFY(!widget.isHidden());
        QCOMPARE(barText(widget), bar);
    }

    void hiddenBelowTwoPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
    }

    // Starts from 9 pages on page 5, so that there are page buttons to take away when the count
    // falls to 0 or 1.
    void hiddenBelowTwoPages()
    {
        QFETCH(int, count);
        PageWidget bar;
        setUp(bar, 9, 5);
        bar.setPageCount(count);
        QVERIFY(bar.isHidden());
        // Buttons released with deleteLater remain children of the bar until these events are
        // delivered, and would be counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the fixed buttons remain: <<, 1, last, >>, OK.
        QCOMPARE(bar.findChildren<QPushButton *>().size(), 5);
    }

    // The "middle" rows lie on either side of a border: going from page 1 to 4 keeps 1 to 5 in
    // view, while going to 5 switches to the form with "..." on both sides.
    void clickPageButton_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("bar");
        QTest::newRow("last of two") << 2 << 1 << 2 << "<< 1 [2] >>";
        QTest::newRow("first of two") << 2 << 2 << 1 << "<< [1] 2 >>";
        QTest::newRow("middle") << 20 << 1 << 4 << "<< 1 2 3 [4] 5 ... 20 >>";
        QTest::newRow("middle moves window") << 20 << 1 << 5 << "<< 1 ... 4 [5] 6 ... 20 >>";
        QTest::newRow("last of many") << 20 << 5 << 20 << "<< 1 ... 15 16 17 18 19 [20] >>";
    }

    // One click must give exactly one signal carrying the page, and the bar must already show and
    // report that page without anyone setting it from outside.
    void clickPageButton()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, clicked);
        QFETCH(QString, bar);
        PageWidget widget;
        setUp(widget, count, current);
        QSignalSpy spy(&widget, &PageWidget::gotoPage);
        QTest::mouseClick(pageButton(widget, clicked), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), clicked);
        QCOMPARE(barText(widget), bar);
        QCOMPARE(widget.returncurrentPage(), clicked);
    }

    void clickCurrentPageKeepsIt_data()
    {
        QTest::addColumn<int>("current");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 3;
        QTest::newRow("last") << 6;
    }

    // A click on a checkable button could uncheck it. Comparing the whole bar text proves that the
    // current page keeps its brackets, and the empty spy that nothing was asked for.
    void clickCurrentPageKeepsIt()
    {
        QFETCH(int, current);
        PageWidget widget;
        setUp(widget, 6, current);
        const QString before = barText(widget);
        QSignalSpy spy(&widget, &PageWidget::gotoPage);
        QTest::mouseClick(pageButton(widget, current), Qt::LeftButton);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(barText(widget), before);
    }

    // All rows use 20 pages. At either end the button does nothing, while a step from 5 to 4 or
    // from 19 to 20 also crosses into another layout or moves the mark to the edge.
    void nextAndPrevious_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("emitted"); // 0: nothing
        QTest::addColumn<QString>("bar");
        QTest::newRow("next") << 4 << "nextBtn" << 5 << "<< 1 ... 4 [5] 6 ... 20 >>";
        QTest::newRow("next to last") << 19 << "nextBtn" << 20 << "<< 1 ... 15 16 17 18 19 [20] >>";
        QTest::newRow("next at last") << 20 << "nextBtn" << 0 << "<< 1 ... 15 16 17 18 19 [20] >>";
        QTest::newRow("previous") << 5 << "preBtn" << 4 << "<< 1 2 3 [4] 5 ... 20 >>";
        QTest::newRow("previous to first") << 2 << "preBtn" << 1 << "<< [1] 2 3 4 5 ... 20 >>";
        QTest::newRow("previous at first") << 1 << "preBtn" << 0 << "<< [1] 2 3 4 5 ... 20 >>";
    }

    void nextAndPrevious()
    {
        QFETCH(int, current);
        QFETCH(QString, button);
        QFETCH(int, emitted);
        QFETCH(QString, bar);
        PageWidget widget;
        setUp(widget, 20, current);
        QSignalSpy spy(&widget, &PageWidget::gotoPage);
        QTest::mouseClick(named(widget, button.toLatin1().constData()), Qt::LeftButton);
        // An expected page of 0 means no signal at all. Page numbers start at 1, so 0 is free for
        // this use.
        QCOMPARE(spy.size(), emitted ? 1 : 0);
        if (emitted)
            QCOMPARE(spy.at(0).at(0).toInt(), emitted);
        QCOMPARE(barText(widget), bar);
    }

    // The bar has 12 pages and stands on page 3, so 1 to 12 are accepted. Typing the current page
    // does emit the signal, unlike clicking its button; "4x" is refused as a whole, not read as 4.
    void typedPage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("emitted"); // 0: nothing
        QTest::newRow("number") << "7" << 7;
        QTest::newRow("last") << "12" << 12;
        QTest::newRow("current page") << "3" << 3;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("past the last") << "13" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("mixed") << "4x" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    // Accepted or refused, the field must be empty afterwards; a refused text must also leave the
    // bar unchanged.
    void typedPage()
    {
        QFETCH(QString, text);
        QFETCH(int, emitted);
        PageWidget widget;
        setUp(widget, 12, 3);
        const QString before = barText(widget);
        QSignalSpy spy(&widget, &PageWidget::gotoPage);
        type(widget, text);
        QCOMPARE(spy.size(), emitted ? 1 : 0);
        if (emitted) {
            QCOMPARE(spy.at(0).at(0).toInt(), emitted);
            QVERIFY(barText(widget).contains(QStringLiteral("[%1]").arg(emitted)));
        } else {
            QCOMPARE(barText(widget), before);
        }
        QCOMPARE(widget.findChild<QLineEdit *>("lineEdit")->text(), QString());
    }

    // Finishing the edit and then pressing OK applies the number once.
    void typedPageAppliesOnce()
    {
        PageWidget widget;
        widget.setPageCount(5);
        QSignalSpy spy(&widget, &PageWidget::gotoPage);
        auto *edit = widget.findChild<QLineEdit *>("lineEdit");
        edit->setText(QStringLiteral("4"));
        // Emits the line edit's signal directly, as happens when the user presses Enter or leaves
        // the field. This already applies the 4 and empties the field, so the click on OK finds an
        // empty text, which asks for nothing.
        QMetaObject::invokeMethod(edit, "editingFinished");
        QTest::mouseClick(named(widget, "okButton"), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
    }

    // Reset only sets the number; the next page count rebuilds around page 1.
    void resetCurrentPage()
    {
        PageWidget widget;
        setUp(widget, 20, 9);
        const QString before = barText(widget);
        // After this the bar is briefly out of step: it reports page 1 but still draws page 9 in
        // brackets. A caller that wants the picture to follow must set a page count next.
        widget.reSetcurrentPage();
        QCOMPARE(widget.returncurrentPage(), 1);
        QCOMPARE(barText(widget), before);
        widget.setPageCount(3);
        QCOMPARE(barText(widget), QStringLiteral("<< [1] 2 3 >>"));
    }

    // Growing page counts (an import) keep the page the user is on.
    void growingCountKeepsCurrentPage()
    {
        PageWidget widget;
        // Begins on the last page, where following the growing end would be the easiest mistake to
        // notice. The loop also passes from 7 to 8 pages, where the bar changes to its shortened
        // form.
        setUp(widget, 2, 2);
        for (int count = 3; count <= 9; ++count)
            widget.setPageCount(count);
        QCOMPARE(widget.returncurrentPage(), 2);
        QCOMPARE(barText(widget), QStringLiteral("<< 1 [2] 3 4 5 ... 9 >>"));
    }
};

// Creates the application object that widgets need before running the tests.
QTEST_MAIN(TestPageWidget)
#include "test_pagewidget.moc"
