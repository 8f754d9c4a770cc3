/*
 * Runs the same checks on the different record views through the common ViewUnderTest interface,
 * with pages of 100 records. Records go in numbered from 1, so the rows on screen can be compared
 * as a plain range of numbers. The paging tests follow the current page, the page bar and the
 * pageCountChanged signal as records are added, pages chosen and everything cleared. The frame
 * tests hold the view's frame in a QPointer, which turns null on deletion, to see exactly when the
 * frame is freed.
 */
#include "viewfactory.h"

#include "frame.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The paging skeleton and frame handling that all five views share, run on each of them.
class TestPaging : public QObject
{
    Q_OBJECT

private:
    // The expected form of rowsOnScreen, for example "101..140 (40)". An empty range such as
    // rows(1, 0) gives an empty string, which is also what a view without rows must report.
    static QString rows(int from, int to)
    {
        return to < from ? QString() : QStringLiteral("%1..%2 (%3)").arg(from).arg(to).arg(to - from + 1);
    }

    // The record numbers as strings, in order, to compare with allNumbers. The list is empty when
    // to is less than from, as for a view with 0 records.
    static QStringList numbers(int from, int to)
    {
        QStringList list;
        for (int n = from; n <= to; ++n)
            list << QString::number(n);
        return list;
    }

    // Goes through the page bar, so the bar and the view both move. Tests that call gotoPage on
    // the logic directly exercise the view's side only.
    static void choosePage(ViewUnderTest &view, int page)
    {
        PageWidget *bar = view.pageBar();
        bar->findChild<QLineEdit *>("lineEdit")->setText(QString::number(page));
        QTest::mouseClick(bar->findChild<QPushButton *>("okButton"), Qt::LeftButton);
    }

    // The multi-wave view counts its records from 0, the others from 1. After 101 records the next
    // index is thus 101 there and 102 elsewhere.
    static int firstIndex(ViewKind kind) { return kind == ViewKind::MultiWave ? 0 : 1; }

private slots:
    // The counts sit around the page size: 100 still fits one page and 101 opens the second.
    // pageCounts lists one signal per new page, not per record, so 205 records give 1, 2, 3.
    void appending_data()
    {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QList<int>>("pageCounts");
        for (const NamedView &view : allViews) {
            QTest::addRow("%s 0", view.name) << view.kind << 0 << 0 << QList<int>{};
            QTest::addRow("%s 1", view.name) << view.kind << 1 << 1 << QList<int>{1};
            QTest::addRow("%s 100", view.name) << view.kind << 100 << 100 << QList<int>{1};
            QTest::addRow("%s 101", view.name) << view.kind << 101 << 100 << QList<int>{1, 2};
            QTest::addRow("%s 205", view.name) << view.kind << 205 << 100 << QList<int>{1, 2, 3};
        }
    }

    // Page 1 stays on screen while later pages fill; the bar appears with the second page.
    void appending()
    {
        QFETCH(ViewKind, kind);
        QFETCH(int, records);
        QFETCH(int, shown);
        QFETCH(QList<int>, pageCounts);
        auto view = makeView(kind);
        // Connected before the first record, so the signal for page 1 is caught as well.
        QSignalSpy spy(view->agent(), &Agent::pageCountChanged);
        for (int n = 1; n <= records; ++n)
            view->append(n);

        QCOMPARE(view->count(), records);
        QCOMPARE(view->allNumbers(), numbers(1, records));
        QCOMPARE(view->rowsOnScreen(), rows(1, shown));
        // Page 0 means that there is nothing to show; the first record makes it page 1.
        QCOMPARE(view->logic()->currentPage(), records ? 1 : 0);
        QCOMPARE(view->logic()->nextRecordIndex(), records + firstIndex(kind));
        QList<int> emitted;
        for (const QList<QVariant> &args : spy)
            emitted << args.at(0).toInt();
        QCOMPARE(emitted, pageCounts);
        QCOMPARE(view->pageBar()->isHidden(), pageCounts.size() < 2);
    }


    // On the last page, new records show as they come; a new page does not move the view.
    void lastPageFillsOnScreen()
    {
        QFETCH(ViewKind, kind);
        auto view = makeView(kind);
        for (int n = 1; n <= 140; ++n)
            view->append(n);
        choosePage(*view, 2);
        QCOMPARE(view->logic()->currentPage(), 2);
        QCOMPARE(view->rowsOnScreen(), rows(101, 140));

        view->append(141);
        QCOMPARE(view->rowsOnScreen(), rows(101, 141));
        // Record 200 fills page 2 and record 201 opens page 3. The view must stay on page 2 and
        // show 101 to 200, with 201 appearing only once page 3 is chosen.
        for (int n = 142; n <= 201; ++n)
            view->append(n);
        QCOMPARE(view->logic()->currentPage(), 2);
        QCOMPARE(view->rowsOnScreen(), rows(101, 200));
        QCOMPARE(view->pageBar()->returncurrentPage(), 2);

        choosePage(*view, 1);
        QCOMPARE(view->rowsOnScreen(), rows(1, 100));
        choosePage(*view, 3);
        QCOMPARE(view->rowsOnScreen(), rows(201, 201));
    }
    void lastPageFillsOnScreen_data() { addViewRows(); }

    // 230 records make three pages. The rows ask for zero, a negative page, the page already shown
    // and the one just past the end.
    void pageChangesIgnored_data()
    {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<int>("page");
        for (int page : {0, -1, 2, 4}) // 2 is on screen, 4 is one past the last
            QTest::addRow("OpmForm %d", page) << ViewKind::Opm << page;
        QTest::addRow("XGPonForm 4") << ViewKind::XGPon << 4;
    }

    void pageChangesIgnored()
    {
        QFETCH(ViewKind, kind);
        QFETCH(int, page);
        auto view = makeView(kind);
        for (int n = 1; n <= 230; ++n)
            view->append(n);
        view->logic()->gotoPage(2);
        // Widgets of page 1 that are waiting for deletion must be gone before the list is taken,
        // or their later removal would look like a rebuild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A QPointer becomes null when its widget is deleted, so this list shows afterwards
        // whether each of the old widgets survived.
        QList<QPointer<QWidget>> widgetsBefore;
        for (QWidget *widget : view->widget()->findChildren<QWidget *>())
            widgetsBefore << widget;
        view->logic()->gotoPage(page);
        // Carries out deletions that the ignored request might have queued; without this, a
        // rebuild could go unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(view->logic()->currentPage(), 2);
        QCOMPARE(view->rowsOnScreen(), rows(101, 200));
        // Nothing was rebuilt.
        for (const QPointer<QWidget> &widget : qAsConst(widgetsBefore))
            QVERIFY(widget);
    }

    // Jumps from 100 rows to the 30 of the last page, so the 70 surplus rows must disappear.
    void fullPageToShortLastPage()
    {
        auto view = makeView(ViewKind::Pon);
        for (int n = 1; n <= 230; ++n)
            view->append(n);
        view->logic()->gotoPage(3);
        QCOMPARE(view->rowsOnScreen(), rows(201, 230));
    }

    // 150 records give two pages, so clearing starts from page 2 with the bar showing. The empty
    // row checks that clearing a view without records still announces a page count of 0.
    void clearing_data()
    {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<int>("records");
        for (const NamedView &view : allViews)
            QTest::addRow("%s", view.name) << view.kind << 150;
        QTest::addRow("OpmForm empty") << ViewKind::Opm << 0;
    }

    void clearing()
    {
        QFETCH(ViewKind, kind);
        QFETCH(int, records);
        auto view = makeView(kind);
        for (int n = 1; n <= records; ++n)
            view->append(n);
        if (records > 100)
            choosePage(*view, 2);
        // Created after the records are in, so it counts only what clearing emits.
        QSignalSpy spy(view->agent(), &Agent::pageCountChanged);
        view->logic()->clearRecords();

        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QCOMPARE(view->count(), 0);
        QVERIFY(view->allNumbers().isEmpty());
        QCOMPARE(view->rowsOnScreen(), QString());
        QCOMPARE(view->logic()->currentPage(), 0);
        QCOMPARE(view->logic()->nextRecordIndex(), firstIndex(kind));
        QVERIFY(view->pageBar()->isHidden());
        // The two differ on purpose in an empty view: the logic reports page 0, while the bar goes
        // back to 1, ready for the next import.
        QCOMPARE(view->pageBar()->returncurrentPage(), 1);

        // A new import starts on page 1 again.
        for (int n = 1; n <= 3; ++n)
            view->append(n);
        QCOMPARE(view->rowsOnScreen(), rows(1, 3));
    }

    // The record is copied out of the frame, and the next request gets a fresh frame.
    void addFrameRecordReplacesFrame()
    {
        QFETCH(ViewKind, kind);
        auto view = makeView(kind);
        // The second round shows that the replacement frame can be filled and taken just like the
        // first.
        for (int n = 1; n <= 2; ++n) {
            // Must be fetched anew in each round, since addFrameRecord swaps the frame for
            // another.
            const QPointer<Frame> old = view->logic()->frame();
            view->parseIntoFrame(n);
            view->logic()->addFrameRecord();
            QVERIFY(!old); // not sent, so freed at once
            QVERIFY(view->logic()->frame());
            QVERIFY(view->frameIsEmpty());
        }
        QCOMPARE(view->allNumbers(), numbers(1, 2));
        QCOMPARE(view->rowsOnScreen(), rows(1, 2));
    }
    void addFrameRecordReplacesFrame_data() { addViewRows(); }

    // The record parsed into the frame never reaches the view: after the reset the count is still
    // 0 and the new frame is empty.
    void resetFrameDropsUntakenRecord()
    {
        QFETCH(ViewKind, kind);
        auto view = makeView(kind);
        view->parseIntoFrame(7);
        const QPointer<Frame> old = view->logic()->frame();
        view->logic()->resetFrame();
        QVERIFY(!old);
        QVERIFY(view->frameIsEmpty());
        QCOMPARE(view->count(), 0);
    }
    void resetFrameDropsUntakenRecord_data() { addViewRows(); }

    // A frame still on its way to or from the meter stays alive until its exchange is over,
    // whichever way the view lets go of it.
    void sentFrameOutlivesView_data()
    {
        // The how column is an index into hows and is matched by the switch in the test, so both
        // must keep the same order.
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<int>("how");
        const char *hows[] = {"addFrameRecord", "resetFrame", "destructor"};
        for (const NamedView &view : allViews)
            for (int how = 0; how < 3; ++how)
                QTest::addRow("%s %s", view.name, hows[how]) << view.kind << how;
    }

    void sentFrameOutlivesView()
    {
        QFETCH(ViewKind, kind);
        QFETCH(int, how);
        auto view = makeView(kind);
        const QPointer<Frame> sent = view->logic()->frame();
        // From here on the exchange counts as running, which is what keeps the frame alive below.
        // In the tests above, where this call is missing, the frame is freed at once.
        sent->markSent();
        switch (how) {
        case 0: view->logic()->addFrameRecord(); break;
        case 1: view->logic()->resetFrame(); break;
        // Destroys the view itself and leaves the pointer null, hence the check on view further
        // down.
        default: view.reset(); break;
        }
        QVERIFY(sent);
        // A view that still exists must already have moved on to another frame, so a new request
        // cannot write into the one under way.
        if (view)
            QVERIFY(view->logic()->frame() != sent.data());
        // The end of the exchange deletes the frame that the view has let go of, so it does not
        // leak even when the view is gone.
        Frame::exchangeDone(sent.data());
        QVERIFY(!sent);
    }
};

// Provides the application object and main; the included moc file completes the Q_OBJECT class
// defined in this source file.
QTEST_MAIN(TestPaging)
#include "test_paging.moc"
