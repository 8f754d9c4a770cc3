/*
 * Feeds hand-built records to the five record views and compares the cells, labels, marks and
 * colours they show with literal values. The record helpers fill a record with fillRecord and then
 * override the part under test; a slot appends it, lets pending events run through settle() where
 * rows need their widgets, and reads the result back by object name. Tests ending in _data supply
 * the rows of the slot with the same base name. Each slot builds its own views, so the tests share
 * nothing but the two row colours and can run in any order.
 */
#include "cellwidgets.h"
#include "messagecapture.h"
#include "viewfactory.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QtTest>

// addColumn and QFETCH carry values inside a QVariant, so the wave type used as a column in
// ponCells has to be known to the meta-type system.
Q_DECLARE_METATYPE(PonWaveValue)

// What each view shows for one record: its cells, marks and row colours, including records
// that lack the entries a row would read.
class TestShowRecord : public QObject
{
    Q_OBJECT

private:
    // Rows alternate by index: even rows are White and odd rows Grey. The style sheet strings in
    // the tests spell the same grey as rgb(242, 242, 239), so a change of shade has to be made in
    // both places.
    static const QColor White;
    static const QColor Grey;

    // Rows get their widgets after the current event, once they are known to be in view.
    static void settle() { QCoreApplication::processEvents(); }

    // Finds the table by type, not by name, so it works for each form that holds one. Calls on the
    // result assume that the form has a table.
    template <typename View>
    static QTableWidget *tableOf(View &view)
    {
        // The type of view depends on the template parameter, so the template keyword is needed
        // for the angle brackets to parse as template arguments.
        return view.template findChild<QTableWidget *>();
    }

    // Returns the widget that draws a list row. It is null until the row has been given one, so
    // the callers run settle() first.
    template <typename View>
    static QWidget *listRow(View &view, int row)
    {
        auto *list = view.template findChild<QListWidget *>();
        return list->itemWidget(list->item(row));
    }

    // Yields a text that names the absent label instead of dereferencing null, so a comparison
    // fails with a readable message and the run goes on.
    static QString label(QWidget *parent, const QString &name)
    {
        auto *found = parent->findChild<QLabel *>(name);
        return found ? found->text() : QStringLiteral("(missing %1)").arg(name);
    }

    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for every
    // child of a view that was never shown, and most tests here do not show theirs. The name must
    // exist under parent.
    static bool hidden(QWidget *parent, const QString &name)
    {
        return parent->findChild<QWidget *>(name)->isHidden();
    }

    // Returns only the sheet set on this very widget; styles inherited from a parent are not part
    // of it.
    static QString style(QWidget *parent, const QString &name)
    {
        return parent->findChild<QWidget *>(name)->styleSheet();
    }

    // The cell must hold an item. One without a brush reports black, which matches neither White
    // nor Grey, so a forgotten background fails the comparison too.
    static QColor background(QTableWidget *table, int row, int column)
    {
        return table->item(row, column)->background().color();
    }

    // The entries are assigned after fillRecord, so they replace whatever it put there. The number
    // also shows up in the texts: record 5 is expected as name R5 and time 10:05.
    static OpmItemData opmRecord(int number, const QList<OpmWaveValue> &waves)
    {
        OpmItemData record;
        fillRecord(record, ViewKind::Opm, number);
        record.waves = waves;
        return record;
    }

    // Builds a record whose first reading stays as fillRecord leaves it, while the second gets its
    // own power, reference and frequency so that swapped readings are noticed. The second is
    // filled even for a waveCount of 1, which lets partialOneReading prove that the view goes by
    // the count. fillRecord must leave at least one entry, as first() needs one.
    static OpmItemData partialRecord(int waveCount, int firstState = 0, int secondState = 0)
    {
        OpmItemData record;
        fillRecord(record, ViewKind::Partial, 1);
        PartialOpmWaveValue &value = record.partialWaves.first();
        value.waveCount = waveCount;
        value.firstState = firstState;
        value.second = opmWave(QStringLiteral("1550"));
        value.second.power = QStringLiteral("-20.00");
        value.second.ref = QStringLiteral("2.00");
        value.second.frequency = QStringLiteral("1000");
        value.secondState = secondState;
        return record;
    }

    // The list is kept in the order given, including duplicates and unknown kinds, which
    // ponColumns and xgPonEntries depend on.
    static PonOpmItemData ponRecord(const QList<PonWaveValue> &waves)
    {
        PonOpmItemData record;
        fillRecord(record, ViewKind::Pon, 1);
        record.waves = waves;
        return record;
    }

    // A distinct power text per entry lets a test tell which entry ended up in which cell.
    static PonWaveValue ponWaveWith(int kind, const QString &power)
    {
        PonWaveValue wave = ponWave(kind);
        wave.power = power;
        return wave;
    }

private slots:
    void opmRows()
    {
        OpmForm view;
        OpmWaveValue second = opmWave(QStringLiteral("1550"));
        view.appendRecord(opmRecord(1, {opmWave(QStringLiteral("1310")), second}));
        // The first record already holds its own copy of this value, so the edits reach only the
        // second record.
        second.power = QStringLiteral("Low");
        second.powerUnit.clear();
        second.ref = QStringLiteral("---");
        view.appendRecord(opmRecord(2, {second}));
        settle();
        QTableWidget *table = tableOf(view);

        // Row 0 shows the first of its two entries.
        const QStringList texts{"1", "R1", "24/05/01 10:01", "1310", "", "1.00", "", "270"};
        // Columns 4 and 6 are drawn by widgets and have no text to compare, hence the empty
        // placeholders in the list. The loop visits the columns that hold plain items.
        for (int column : {0, 1, 2, 3, 5, 7}) {
            QCOMPARE(table->item(0, column)->text(), texts.at(column));
            QCOMPARE(table->item(0, column)->textAlignment(), int(Qt::AlignCenter));
            QCOMPARE(background(table, 0, column), White);
            QCOMPARE(background(table, 1, column), Grey);
        }
        // The power cell is split into a value label and a unit label on a background widget. The
        // row colour is therefore checked through that widget's style sheet and not through an
        // item's brush.
        QWidget *power = table->cellWidget(0, 4);
        QCOMPARE(label(power, "valueLabel"), QStringLiteral("-12.34"));
        QCOMPARE(label(power, "unitLabel"), QStringLiteral("dBm"));
        QCOMPARE(style(power, "backgroundWidget"), QStringLiteral("background-color: White;"));
        QWidget *linear = table->cellWidget(0, 6);
        QCOMPARE(label(linear, "valueLabel"), QStringLiteral("58.34"));
        QCOMPARE(label(linear, "unitLabel"), QStringLiteral("uW"));

        // Row 1: an out-of-range reading as the record holds it.
        QCOMPARE(label(table->cellWidget(1, 4), "valueLabel"), QStringLiteral("Low"));
        QCOMPARE(label(table->cellWidget(1, 4), "unitLabel"), QString());
        QCOMPARE(table->item(1, 5)->text(), QStringLiteral("---"));
        // The row index alone decides the colour: an out-of-range reading on row 1 still gets the
        // grey of an odd row.
        QCOMPARE(style(table->cellWidget(1, 6), "backgroundWidget"),
                 QStringLiteral("background-color: rgb(242, 242, 239);"));
    }

    // A narrow power column squeezes the cell, but never below the width of its texts.
    void powerTextsStayWhole()
    {
        OpmForm view;
        view.appendRecord(opmRecord(1, {opmWave(QStringLiteral("1310"))}));
        // 700 is below the 800 at which resizeRule expects every column to stretch, so the power
        // column has to compete with columns fitted to their contents.
        view.resize(700, 300);
        view.show();
        // The labels get their real widths only once the window is laid out and shown, so
        // measuring earlier would compare sizes that mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        settle();
        QWidget *power = tableOf(view)->cellWidget(0, 4);
        QVERIFY(power);
        for (const char *name : {"valueLabel", "unitLabel"}) {
            auto *text = power->findChild<QLabel *>(QLatin1String(name));
            // Compares the label's width with what its own font needs for the text; a smaller
            // label would cut characters off.
            QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(text->text()), name);
        }
    }

    // An answer without entries: number, name and time, and nothing read from a missing entry.
    void opmRecordWithoutEntries()
    {
        OpmForm view;
        view.appendRecord(opmRecord(5, {}));
        settle();
        QTableWidget *table = tableOf(view);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("5"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("24/05/01 10:05"));
        // Neither an item nor a widget may exist in columns 3 to 7, so these cells are truly empty
        // and not just blank.
        for (int column = 3; column < 8; ++column) {
            QVERIFY(!table->item(0, column));
            QVERIFY(!table->cellWidget(0, column));
        }
    }

    // A page holds 100 rows, so 101 records leave exactly one on page 2. The header labels must
    // survive the table being refilled for the new page.
    void headersAfterPageChange()
    {
        OpmForm view;
        for (int n = 1; n <= 101; ++n)
            view.appendRecord(opmRecord(n, {opmWave(QStringLiteral("1310"))}));
        view.gotoPage(2);
        QTableWidget *table = tableOf(view);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers << table->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"No.", "Name", "Time", "Wav.l.(nm)", "Power(lg)", "REF(dBm)", "Power(W)",
                                       "Freq.(Hz)"}));
        QCOMPARE(table->rowCount(), 1);
        // There is no settle() between gotoPage and this check, so the row's widget has to exist
        // by the time the page change returns.
        QVERIFY(table->cellWidget(0, 4));
    }

    // A clear empties the rows and keeps the header's labels.
    void headersAfterClearing_data()
    {
        // Only the three table views are listed; the two list views have no column header to lose.
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<QStringList>("headers");
        const QStringList opm{"No.", "Name", "Time", "Wav.l.(nm)", "Power(lg)", "REF(dBm)", "Power(W)", "Freq.(Hz)"};
        QTest::newRow("OpmForm") << ViewKind::Opm << opm;
        QTest::newRow("PartialOpmForm") << ViewKind::Partial << opm;
        QTest::newRow("PonOpmForm") << ViewKind::Pon
                                    << QStringList{"No.", "Name", "Time", "ONT(1310nm)", "OLT(1490nm)", "VDO(1550nm)"};
    }

    void headersAfterClearing()
    {
        QFETCH(ViewKind, kind);
        QFETCH(QStringList, headers);
        auto view = makeView(kind);
        // Clears the same view twice, first while it is still empty and then with one record in
        // it, since both paths must leave the labels alone.
        for (bool withRecords : {false, true}) {
            if (withRecords)
                view->append(1);
            view->logic()->clearRecords();
            QTableWidget *table = view->widget()->findChild<QTableWidget *>();
            QCOMPARE(table->rowCount(), 0);
            // A column whose header item is gone adds an empty string, so the comparison reports
            // the lost label instead of crashing on null.
            QStringList shown;
            for (int column = 0; column < table->columnCount(); ++column)
                shown << (table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text() : QString());
            QCOMPARE(shown, headers);
        }
    }

    // Below the wide width the text columns follow what the rows hold, record by record and
    // page by page.
    void columnsFitContents()
    {
        OpmForm view;
        // 760 lies under the 800 limit, so the text columns are in the mode that fits them to
        // their contents.
        view.resize(760, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableWidget *table = tableOf(view);
        QHeaderView *header = table->horizontalHeader();
        // Appends one record with the given name and returns the width of the name column. It
        // returns -1 if one of the text columns is not in the fitting mode, so the width checks
        // below also catch a wrong resize mode.
        const auto nameWidthAfter = [&](const QString &name) {
            OpmItemData record = opmRecord(view.records().count() + 1, {opmWave(QStringLiteral("1310"))});
            record.name = name;
            view.appendRecord(record);
            settle();
            bool fitted = true;
            for (int column : {0, 1, 2, 3, 5, 7})
                fitted = fitted && header->sectionResizeMode(column) == QHeaderView::ResizeToContents;
            return fitted ? header->sectionSize(1) : -1;
        };
        const int shortName = nameWidthAfter(QStringLiteral("A"));
        QVERIFY(shortName > 0);
        const int longName = nameWidthAfter(QStringLiteral("A much longer fibre name than the first"));
        QVERIFY2(longName > shortName, qPrintable(QStringLiteral("%1 then %2").arg(shortName).arg(longName)));
        // Being wider than before is not enough: the column must hold the whole name in the
        // table's font.
        QVERIFY(longName >= table->fontMetrics().horizontalAdvance(QStringLiteral("A much longer fibre name than the first")));
        for (int n = 3; n <= 101; ++n)
            nameWidthAfter(QStringLiteral("B"));
        // Page 2 holds only a short name again.
        view.gotoPage(2);
        // Records 3 to 101 are all named B, and page 1 ends at record 100. Page 2 thus shows
        // record 101 alone, and the long name of record 2 must no longer influence the width.
        settle();
        QCOMPARE(header->sectionResizeMode(1), QHeaderView::ResizeToContents);
        QVERIFY(header->sectionSize(1) < longName);
    }

    // The sizes the table fits its columns to are the default delegate's, also after the
    // font or the style changes.
    void fittedWidthsAsDefault()
    {
        // Two equal forms are compared: cached stays as the form builds it, while plain has its
        // delegate replaced by Qt's own. That delegate gets the table as its parent because
        // setItemDelegate does not take ownership.
        OpmForm cached;
        OpmForm plain;
        tableOf(plain)->setItemDelegate(new QStyledItemDelegate(tableOf(plain)));
        const auto widths = [](OpmForm &view) {
            // Layout after a font, style or data change may still be pending, so events run before
            // any width is read.
            settle();
            QList<int> sizes;
            for (int column = 0; column < 8; ++column)
                sizes << tableOf(view)->horizontalHeader()->sectionSize(column);
            return sizes;
        };
        for (OpmForm *view : {&cached, &plain}) {
            // The multipliers give numbers and wavelengths of differing length, from 7919 to
            // 237570 and from 13 to 390, so the widest text has to be found among the rows.
            for (int n = 1; n <= 30; ++n)
                view->appendRecord(opmRecord(n * 7919, {opmWave(QString::number(n * 13))}));
            view->resize(700, 300);
            view->show();
        }
        QCOMPARE(widths(cached), widths(plain));
        // Both forms get the same change, so a width remembered from the old font would show up as
        // a difference between them.
        for (OpmForm *view : {&cached, &plain})
            tableOf(*view)->setFont(QFont(QStringLiteral("Liberation Serif"), 14));
        QCOMPARE(widths(cached), widths(plain));
        for (OpmForm *view : {&cached, &plain})
            view->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px 12px; }"));
        // Kept for the last check, which compares it with the widths after the padding is taken
        // away again.
        const QList<int> padded = widths(plain);
        QCOMPARE(widths(cached), padded);
        for (OpmForm *view : {&cached, &plain})
            view->setStyleSheet(QString());
        QCOMPARE(widths(cached), widths(plain));
        // Guards the test itself: had the padding never altered a width, the comparisons above
        // would hold even for sizes that ignore style changes.
        QVERIFY(widths(plain) != padded);
    }

    // Each view is tried at its limit and one pixel below it, 800 and 799 or 640 and 639. The
    // fitted list names the columns that follow their contents; those not listed must stretch, so
    // an empty list means that all of them do.
    void resizeRule_data()
    {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("fitted");
        QTest::newRow("OpmForm 800") << ViewKind::Opm << 800 << QList<int>{};
        QTest::newRow("OpmForm 799") << ViewKind::Opm << 799 << QList<int>{0, 1, 2, 3, 5, 7};
        QTest::newRow("PartialOpmForm 800") << ViewKind::Partial << 800 << QList<int>{};
        QTest::newRow("PartialOpmForm 799") << ViewKind::Partial << 799 << QList<int>{0, 1, 2, 3, 5, 7};
        QTest::newRow("PonOpmForm 640") << ViewKind::Pon << 640 << QList<int>{};
        QTest::newRow("PonOpmForm 639") << ViewKind::Pon << 639 << QList<int>{0, 1, 2};
    }

    void resizeRule()
    {
        QFETCH(ViewKind, kind);
        QFETCH(int, width);
        QFETCH(QList<int>, fitted);
        auto view = makeView(kind);
        view->widget()->show();
        // Starts on the other side of the limit so that the second resize has to cross it. For 800
        // the view goes 799 then 800, for 799 it goes 800 then 799; without this a view that set
        // its modes only once could pass.
        view->widget()->resize(width == 800 || width == 640 ? width - 1 : width + 1, 400);
        view->widget()->resize(width, 400);
        QHeaderView *header = view->widget()->findChild<QTableWidget *>()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const auto expected = fitted.contains(column) ? QHeaderView::ResizeToContents : QHeaderView::Stretch;
            QCOMPARE(header->sectionResizeMode(column), expected);
        }
    }

    // Two records are appended so that both row colours are covered: row 0 has state 0 and row 1
    // has state 1, which gives the warning image.
    void partialOneReading()
    {
        PartialOpmForm view;
        view.appendRecord(partialRecord(1, 0));
        view.appendRecord(partialRecord(1, 1));
        settle();
        QTableWidget *table = tableOf(view);
        QWidget *wave = table->cellWidget(1, 3);
        QCOMPARE(label(wave, "powerLabel"), QStringLiteral("1310"));
        // The record does hold a second reading of 1550, but with a count of 1 its label and mark
        // must stay hidden.
        QVERIFY(hidden(wave, "powerLabel_2"));
        QVERIFY(hidden(wave, "stateWidget_2"));
        QVERIFY(!hidden(wave, "stateWidget"));
        QCOMPARE(style(wave, "stateWidget"), QStringLiteral("image: url(:/img/warn.png);"));
        QCOMPARE(wave->styleSheet(), QStringLiteral("background-color: rgb(242, 242, 239);color: rgb(153, 153, 153);"));
        QCOMPARE(table->cellWidget(0, 3)->styleSheet(),
                 QStringLiteral("background-color: White;color: rgb(153, 153, 153);"));
        QCOMPARE(label(table->cellWidget(1, 4), "valueLabel"), QStringLiteral("-12.34"));
        QCOMPARE(label(table->cellWidget(1, 6), "unitLabel"), QStringLiteral("uW"));
        // With one reading, columns 5 and 7 are plain items; with two, partialTwoReadings expects
        // widgets in the same columns.
        QCOMPARE(table->item(1, 5)->text(), QStringLiteral("1.00"));
        QCOMPARE(table->item(1, 7)->text(), QStringLiteral("270"));
        for (int column : {0, 1, 2, 5, 7})
            QCOMPARE(background(table, 1, column), Grey);
    }

    // The states 2 and 0 differ so that marks put on the wrong reading are caught: the first must
    // show not_pass and the second pass.
    void partialTwoReadings()
    {
        PartialOpmForm view;
        view.appendRecord(partialRecord(2, 2, 0));
        settle();
        QTableWidget *table = tableOf(view);
        QWidget *wave = table->cellWidget(0, 3);
        QCOMPARE(label(wave, "powerLabel"), QStringLiteral("1310"));
        QCOMPARE(label(wave, "powerLabel_2"), QStringLiteral("1550"));
        QCOMPARE(style(wave, "stateWidget"), QStringLiteral("image: url(:/img/not_pass.png);"));
        QCOMPARE(style(wave, "stateWidget_2"), QStringLiteral("image: url(:/img/pass.png);"));

        // The expected pair of texts for each split column, and whether units are shown beside
        // them. The linear power is 58.34 twice because partialRecord changes only the second
        // reading's power, ref and frequency.
        const struct
        {
            int column;
            QString first, second;
            bool units;
        } cells[] = {{4, "-12.34", "-20.00", true}, {5, "1.00", "2.00", false}, {6, "58.34", "58.34", true},
                     {7, "270", "1000", false}};
        for (const auto &cell : cells) {
            QWidget *item = table->cellWidget(0, cell.column);
            // Checks the class by name through the meta-object, so the cell's type need not be
            // known here.
            QVERIFY(item->inherits("DoubleExcelItem"));
            QCOMPARE(label(item, "valueLabel1"), cell.first);
            QCOMPARE(label(item, "valueLabel2"), cell.second);
            QCOMPARE(hidden(item, "unitLabel1"), !cell.units);
            QCOMPARE(hidden(item, "unitLabel2"), !cell.units);
            QCOMPARE(item->styleSheet(), QStringLiteral("background-color: White;color: rgb(153, 153, 153);"));
        }
        QCOMPARE(label(table->cellWidget(0, 4), "unitLabel2"), QStringLiteral("dBm"));
        QCOMPARE(background(table, 0, 0), White);
    }

    // Gives the state of one mark and whether it belongs to the second reading. The geometries of
    // the two "none" rows are never compared, as partialMarks looks at the place only when the
    // mark is shown.
    void partialMarks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("shown");
        const QString pass = "image: url(:/img/pass.png);";
        const QString warn = "image: url(:/img/warn.png);";
        const QString notPass = "image: url(:/img/not_pass.png);";
        QTest::newRow("first pass") << 0 << false << pass << QRect(18, 56, 14, 14) << true;
        QTest::newRow("first warn") << 1 << false << warn << QRect(18, 56, 14, 14) << true;
        QTest::newRow("first not pass") << 2 << false << notPass << QRect(18, 56, 14, 14) << true;
        QTest::newRow("first none") << 3 << false << pass << QRect(18, 56, 0, 0) << false;
        QTest::newRow("second pass") << 0 << true << pass << QRect(18, 127, 14, 14) << true;
        // The second reading's warning mark is the one case of 16 by 16; the other shown marks are
        // 14 by 14.
        QTest::newRow("second warn") << 1 << true << warn << QRect(18, 127, 16, 16) << true;
        QTest::newRow("second not pass") << 2 << true << notPass << QRect(18, 127, 14, 14) << true;
        QTest::newRow("second none") << 3 << true << pass << QRect(18, 127, 0, 0) << false;
    }

    // A mark's look and place by its state; "none" hides it and keeps the form's image.
    void partialMarks()
    {
        QFETCH(int, state);
        QFETCH(bool, second);
        QFETCH(QString, style);
        QFETCH(QRect, geometry);
        QFETCH(bool, shown);
        PartialOpmForm view;
        // The mark that is not under test gets state 0, so only one of the two varies.
        view.appendRecord(partialRecord(2, second ? 0 : state, second ? state : 0));
        settle();
        QWidget *mark = tableOf(view)->cellWidget(0, 3)->findChild<QWidget *>(second ? "stateWidget_2" : "stateWidget");
        QCOMPARE(mark->styleSheet(), style);
        QCOMPARE(!mark->isHidden(), shown);
        if (shown) // a hidden mark keeps at least its minimum size
            QCOMPARE(mark->geometry(), geometry);
    }

    void partialWithoutReadings_data()
    {
        QTest::addColumn<int>("waveCount"); // -1: no value parsed at all
        QTest::newRow("no value") << -1;
        QTest::newRow("count 0") << 0;
        QTest::newRow("count 3") << 3;
    }

    // A record without a usable count shows its number, name and time but no reading cells. It is
    // added twice because row 1 would normally be Grey, which makes the absent brush a real check.
    void partialWithoutReadings()
    {
        QFETCH(int, waveCount);
        // The count of -1 only selects the case: it is raised to 0 to build the record, and then
        // the whole list of values is removed.
        OpmItemData record = partialRecord(qMax(waveCount, 0));
        if (waveCount < 0)
            record.partialWaves.clear();
        PartialOpmForm view;
        view.appendRecord(record);
        view.appendRecord(record);
        settle();
        QTableWidget *table = tableOf(view);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("R1"));
        QCOMPARE(table->item(1, 0)->background().style(), Qt::NoBrush);
        for (int column = 3; column < 8; ++column) {
            QVERIFY(!table->item(1, column));
            QVERIFY(!table->cellWidget(1, column));
        }
    }

    // A one-reading record writes its first state once it is shown, whether its row is in view
    // or not; building the row's widgets when it scrolls into view writes nothing more.
    void partialStateLines()
    {
        PartialOpmForm view;
        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Indexed by state, not by code: state 0 writes "1", state 1 writes "3", state 2 writes
        // "2" and state 3 writes "4".
        const char *const codes[] = {"1", "3", "2", "4"}; // pass, warn, not pass, none
        QStringList expected;
        // Has to exist before the first record is appended, since the lines are expected from that
        // moment on.
        MessageCapture log;
        for (int n = 1; n <= 200; ++n) {
            // Every fifth record has two readings, which write no state line.
            OpmItemData record = partialRecord(n % 5 ? 1 : 2, n % 4, 0);
            // partialRecord numbers every record 1, so the real number is put in afterwards.
            record.number = QString::number(n);
            view.appendRecord(record);
            if (n % 5 && n <= 100)
                expected << codes[n % 4];
        }
        // Only records 1 to 100 are on page 1, and 20 of them have two readings, so 80 lines are
        // expected. Record 1 has state 1 and writes "3", record 4 has state 0 and writes "1", and
        // record 5 writes nothing.
        auto *table = tableOf(view);
        settle();
        table->scrollToBottom();
        settle();
        // Scrolling to the end has built widgets for the last rows by now; a line written during
        // that work would make the list too long.
        QCOMPARE(log.debugLines(), expected);

        // Records 101 to 200 add their 80 lines only when page 2 is opened. The list is
        // cumulative, so it also shows that page 1 is not written again.
        for (int n = 101; n <= 200; ++n)
            if (n % 5)
                expected << codes[n % 4];
        view.gotoPage(2);
        settle();
        table->scrollToBottom();
        settle();
        QCOMPARE(log.debugLines(), expected);
    }

    void ponCells_data()
    {
        QTest::addColumn<PonWaveValue>("entry");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("mark");
        // The same variable is edited from row to row, so a change carries over until ponWave(1)
        // resets it. The unknown state, for example, still has isDb off and therefore expects REF:
        // ---.
        PonWaveValue wave = ponWave(1);
        wave.state = 1;
        QTest::newRow("dBm in range") << wave << "-20.10dBm" << "REF: -3.00dBm" << "image: url(:/img/warn.png);";
        wave.showDbm = false;
        QTest::newRow("linear") << wave << "9.77uW" << "REF: -3.00dBm" << "image: url(:/img/warn.png);";
        wave = ponWave(1);
        wave.inRange = false;
        wave.state = 0;
        QTest::newRow("out of range") << wave << "-20.10dBm" << "REF: ---" << "image: url(:/img/pass.png);";
        wave = ponWave(1);
        wave.isDb = false;
        wave.state = 2;
        QTest::newRow("not dB") << wave << "-20.10dBm" << "REF: ---" << "image: url(:/img/not_pass.png);";
        // A state without an image must leave the mark's style sheet empty rather than fall back
        // to another image.
        wave.state = 7;
        QTest::newRow("unknown state") << wave << "-20.10dBm" << "REF: ---" << "";
    }

    void ponCells()
    {
        QFETCH(PonWaveValue, entry);
        QFETCH(QString, power);
        QFETCH(QString, ref);
        QFETCH(QString, mark);
        PonOpmForm view;
        // The record without entries only takes up row 0, so the entry lands on row 1 and its grey
        // background can be checked.
        view.appendRecord(ponRecord({}));
        view.appendRecord(ponRecord({entry}));
        settle();
        // Kind 1 belongs in column 4, as the column is 3 plus the kind.
        QWidget *cell = tableOf(view)->cellWidget(1, 4);
        QCOMPARE(label(cell, "powerLabel"), power);
        QCOMPARE(label(cell, "refLabel"), ref);
        QCOMPARE(style(cell, "stateWidget"), mark);
        QCOMPARE(style(cell, "backgroundWidget"), QStringLiteral("background-color: rgb(242, 242, 239);"));
    }

    // Covers the placing of entries: kinds 0 to 2 go to columns 3 to 5, kinds outside that range
    // are skipped, and a missing kind shows "---".
    void ponColumns_data()
    {
        QTest::addColumn<QList<PonWaveValue>>("waves");
        QTest::addColumn<QStringList>("columns"); // 3 to 5: the cell's power, or "---"
        QTest::newRow("ONT and VDO") << QList<PonWaveValue>{ponWaveWith(0, "-1"), ponWaveWith(2, "-3")}
                                     << QStringList{"-1dBm", "---", "-3dBm"};
        QTest::newRow("no entries") << QList<PonWaveValue>{} << QStringList{"---", "---", "---"};
        QTest::newRow("unknown kinds") << QList<PonWaveValue>{ponWaveWith(3, "-9"), ponWaveWith(-1, "-9"),
                                                              ponWaveWith(1, "-2")}
                                       << QStringList{"---", "-2dBm", "---"};
        // The later entry wins: -1 is placed in column 3 first and is then replaced by -5.
        QTest::newRow("kind twice") << QList<PonWaveValue>{ponWaveWith(0, "-1"), ponWaveWith(0, "-5")}
                                    << QStringList{"-5dBm", "---", "---"};
    }

    void ponColumns()
    {
        QFETCH(QList<PonWaveValue>, waves);
        QFETCH(QStringList, columns);
        PonOpmForm view;
        view.appendRecord(ponRecord(waves));
        settle();
        QTableWidget *table = tableOf(view);
        for (int i = 0; i < 3; ++i) {
            const int column = 3 + i;
            if (columns.at(i) == QLatin1String("---")) {
                QTableWidgetItem *item = table->item(0, column);
                QVERIFY(item);
                QCOMPARE(item->text(), QStringLiteral("---"));
                // The placeholder is a bare item, with neither an alignment nor a background set,
                // unlike the text cells in front of it.
                QVERIFY(!item->data(Qt::TextAlignmentRole).isValid());
                QCOMPARE(item->background().style(), Qt::NoBrush);
                QVERIFY(!table->cellWidget(0, column));
            } else {
                QCOMPARE(label(table->cellWidget(0, column), "powerLabel"), columns.at(i));
            }
        }
        QCOMPARE(table->rowHeight(0), 35);
        QCOMPARE(background(table, 0, 2), White);
        // A replaced cell's widget goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deferred deletions are not carried out by processEvents, so they are sent explicitly
        // before counting. For "kind twice" two columns show "---", which leaves 3 - 2 = 1 widget;
        // a leftover from the replaced cell would make it 2.
        QCOMPARE(view.findChildren<PonSingleWaveItem *>().size(), 3 - columns.count("---"));
    }

    // The row has five places for entries, so the cases are none, some, and more than fit.
    void multiWaveEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::newRow("none") << 0;
        QTest::newRow("three") << 3;
        QTest::newRow("seven") << 7;
    }

    void multiWaveEntries()
    {
        QFETCH(int, entries);
        QList<OpmWaveValue> waves;
        for (int n = 1; n <= entries; ++n)
            waves << opmWave(QString::number(1000 + n));
        MultiWaveOpmForm view;
        view.appendRecord(opmRecord(9, waves));
        settle();
        QWidget *item = listRow(view, 0);
        QCOMPARE(label(item, "numLabel"), QStringLiteral("9"));
        QCOMPARE(label(item, "nameLabel"), QStringLiteral("R9"));
        QCOMPARE(label(item, "dateTimeLabel"), QStringLiteral("24/05/01 10:09"));
        // The captions stay even when there is no entry to describe.
        for (const char *caption : {"label_7", "label_8", "label_35", "label_40"})
            QVERIFY(!hidden(item, caption));
        const QStringList prefixes{"waveLabel", "powerLgLabel", "lgUnitLabel", "powerWLabel",
                                   "wUnitLabel", "freqLabel",    "refLabel"};
        // Places up to the number of entries are shown and the rest hidden: with 3 entries, places
        // 4 and 5 hide. With 7, all five are shown and hold the first five waves, 1001 to 1005.
        for (int n = 1; n <= 5; ++n) {
            for (const QString &prefix : prefixes)
                QCOMPARE(hidden(item, prefix + QString::number(n)), n > entries);
            if (n <= entries) {
                QCOMPARE(label(item, QStringLiteral("waveLabel%1").arg(n)), QString::number(1000 + n));
                QCOMPARE(label(item, QStringLiteral("wUnitLabel%1").arg(n)), QStringLiteral("uW"));
                QCOMPARE(label(item, QStringLiteral("freqLabel%1").arg(n)), QStringLiteral("270"));
            }
        }
    }

    // A present entry with empty texts keeps its labels in place.
    void multiWaveEmptyTexts()
    {
        MultiWaveOpmForm view;
        // The entry exists but its texts are empty. Whether a place is hidden depends on the entry
        // being there, not on its text being filled.
        view.appendRecord(opmRecord(1, {OpmWaveValue()}));
        settle();
        QWidget *item = listRow(view, 0);
        QVERIFY(!hidden(item, "powerLgLabel1"));
        QCOMPARE(label(item, "powerLgLabel1"), QString());
        QVERIFY(hidden(item, "powerLgLabel2"));
    }

    // Entries fill the places in list order, and places beyond the list keep visible labels
    // holding a single space, whereas MultiWaveOpmForm hides them.
    void xgPonEntries()
    {
        PonWaveValue none = ponWave(0);
        none.state = 3;
        PonWaveValue negative = ponWave(1);
        negative.state = -1;
        PonWaveValue vdo = ponWaveWith(2, "-3");
        vdo.state = 2;
        const QList<PonWaveValue> waves{vdo, ponWaveWith(0, "-1"), none, negative};
        XGPonForm view;
        view.appendRecord(ponRecord(waves));
        settle();
        QWidget *item = listRow(view, 0);
        QCOMPARE(label(item, "numLabel"), QStringLiteral("1"));
        // In the order received, not sorted by kind.
        QCOMPARE(label(item, "waveLabel1"), QStringLiteral("1550"));
        QCOMPARE(label(item, "powerLgLabel1"), QStringLiteral("-3"));
        QCOMPARE(label(item, "waveLabel2"), QStringLiteral("1310"));
        QCOMPARE(label(item, "refLabel2"), QStringLiteral("-3.00"));
        QCOMPARE(style(item, "stateWidget1"), QStringLiteral("image: url(:/img/not_pass.png);"));
        QCOMPARE(style(item, "stateWidget2"), QStringLiteral("image: url(:/img/pass.png);"));
        // States 3 and -1 have no image, so these two marks stay bare although their entries are
        // present and their texts are shown.
        QCOMPARE(style(item, "stateWidget3"), QString());
        QCOMPARE(style(item, "stateWidget4"), QString());
        QCOMPARE(label(item, "wUnitLabel4"), QStringLiteral("uW"));
        for (const char *prefix : {"waveLabel", "powerLgLabel", "lgUnitLabel", "powerWLabel", "wUnitLabel", "refLabel"}) {
            const QString name = QLatin1String(prefix) + QLatin1Char('5');
            QCOMPARE(label(item, name), QStringLiteral(" "));
            QVERIFY(!hidden(item, name));
        }
        QCOMPARE(style(item, "stateWidget5"), QString());
    }

    // With an empty list, all five places must look like the unused fifth place in xgPonEntries,
    // while the captions remain.
    void xgPonWithoutEntries()
    {
        XGPonForm view;
        view.appendRecord(ponRecord({}));
        settle();
        QWidget *item = listRow(view, 0);
        QCOMPARE(label(item, "label_8"), QStringLiteral("Power value:"));
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(label(item, QStringLiteral("powerWLabel%1").arg(n)), QStringLiteral(" "));
            QCOMPARE(style(item, QStringLiteral("stateWidget%1").arg(n)), QString());
        }
    }

    // A reading beyond the meter's range shows the texts the parser gave it, nothing more.
    void outOfRangeReading_data() { addViewRows(); }

    void outOfRangeReading()
    {
        QFETCH(ViewKind, kind);
        // The units are cleared along with the values, so a unit added by a view would appear
        // behind the word in the joined text.
        OpmWaveValue high = opmWave(QStringLiteral("1550"));
        high.power = QStringLiteral("High");
        high.powerUnit.clear();
        high.linearPower = high.ref = high.frequency = QStringLiteral("---");
        high.linearUnit.clear();
        high.outOfRange = true;
        // The ref text is left as ponWave set it, so PonOpmForm has to show "---" because of
        // inRange alone.
        PonWaveValue ponHigh = ponWaveWith(0, QStringLiteral("High"));
        ponHigh.powerUnit.clear();
        ponHigh.inRange = false;

        QString power;
        QString ref;
        // Takes the view as auto because the ordinary and the partial table are different types
        // with the same place for power and reference. It joins value and unit, so "High" followed
        // by any unit fails the comparison.
        const auto tableReading = [&](auto &view, const OpmItemData &record) {
            view.appendRecord(record);
            settle();
            QTableWidget *table = tableOf(view);
            power = label(table->cellWidget(0, 4), "valueLabel") + label(table->cellWidget(0, 4), "unitLabel");
            ref = table->item(0, 5)->text();
        };
        if (kind == ViewKind::Opm) {
            OpmForm view;
            tableReading(view, opmRecord(1, {high}));
        } else if (kind == ViewKind::Partial) {
            OpmItemData record = partialRecord(1);
            // Replaces the first of the two readings; with a count of 1 that is the one the row
            // shows.
            record.partialWaves.first().first = high;
            PartialOpmForm view;
            tableReading(view, record);
        } else if (kind == ViewKind::MultiWave) {
            MultiWaveOpmForm view;
            view.appendRecord(opmRecord(1, {high}));
            settle();
            power = label(listRow(view, 0), "powerLgLabel1") + label(listRow(view, 0), "lgUnitLabel1");
            ref = label(listRow(view, 0), "refLabel1");
        } else if (kind == ViewKind::Pon) {
            PonOpmForm view;
            view.appendRecord(ponRecord({ponHigh}));
            settle();
            power = label(tableOf(view)->cellWidget(0, 3), "powerLabel");
            // The label carries a prefix here, so it is reduced to the bare "---" the common check
            // expects. Any other text becomes "?" and fails there.
            ref = label(tableOf(view)->cellWidget(0, 3), "refLabel") == QLatin1String("REF: ---") ? "---" : "?";
        } else {
            // This view has a label for the bare ref text, so the record supplies the text that
            // the row has to show.
            ponHigh.ref = QStringLiteral("---");
            XGPonForm view;
            view.appendRecord(ponRecord({ponHigh}));
            settle();
            power = label(listRow(view, 0), "powerLgLabel1") + label(listRow(view, 0), "lgUnitLabel1");
            ref = label(listRow(view, 0), "refLabel1");
        }
        QCOMPARE(power, QStringLiteral("High"));
        QCOMPARE(ref, QStringLiteral("---"));
    }

    // Rows far below the viewport get their widgets only when scrolled into view.
    void widgetsFollowTheViewport_data() { addViewRows(); }

    void widgetsFollowTheViewport()
    {
        QFETCH(ViewKind, kind);
        auto view = makeView(kind);
        view->widget()->resize(900, 500);
        view->widget()->show();
        for (int n = 1; n <= 100; ++n)
            view->append(n);
        settle();
        auto *rows = view->widget()->findChild<QAbstractItemView *>();
        // Finds a row's widget in either sort of view. OpmForm has a plain item in column 3, so
        // for a table the lookup falls back to column 4; null means that the row has no widget
        // yet.
        const auto rowWidget = [&](int row) -> QWidget * {
            if (auto *table = qobject_cast<QTableWidget *>(rows))
                return table->cellWidget(row, 3) ? table->cellWidget(row, 3) : table->cellWidget(row, 4);
            auto *list = qobject_cast<QListWidget *>(rows);
            return list->itemWidget(list->item(row));
        };
        QVERIFY(rowWidget(0));
        QVERIFY(!rowWidget(99));
        rows->scrollToBottom();
        // Checked without running events in between, so the rows scrolled to must have their
        // widgets when the scroll returns, or the user would see blank rows.
        QVERIFY(rowWidget(99));
        // Every record has its row from the start, whether or not its widgets were built.
        QCOMPARE(view->rowsOnScreen(), QStringLiteral("1..100 (100)"));
    }

    // The selection mode travels as an int, so no further enum type has to be usable as a test
    // column.
    void listRows_data()
    {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("selection");
        QTest::newRow("MultiWaveOpmForm") << ViewKind::MultiWave << QSize(500, 177)
                                          << int(QAbstractItemView::SingleSelection);
        QTest::newRow("XGPonForm") << ViewKind::XGPon << QSize(515, 144) << int(QAbstractItemView::NoSelection);
    }

    void listRows()
    {
        QFETCH(ViewKind, kind);
        QFETCH(QSize, size);
        QFETCH(int, selection);
        auto view = makeView(kind);
        for (int n = 1; n <= 4; ++n)
            view->append(n);
        auto *list = view->widget()->findChild<QListWidget *>();
        QCOMPARE(int(list->selectionMode()), selection);
        for (int row = 0; row < 4; ++row) {
            // Size and background sit on the list item and are read without settle(), so they must
            // be right before the row has a widget. The scroll range depends on these sizes.
            QCOMPARE(list->item(row)->sizeHint(), size);
            QCOMPARE(list->item(row)->background().color(), row % 2 ? Grey : White);
        }
    }
};

// Defined outside the class because a static QColor member cannot be given its value inside it.
const QColor TestShowRecord::White(255, 255, 255);
const QColor TestShowRecord::Grey(242, 242, 239);


// Creates the application object that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestShowRecord)
#include "test_showrecord.moc"
