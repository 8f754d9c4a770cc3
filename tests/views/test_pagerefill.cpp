#include "cellwidgets.h"
#include "viewfactory.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

// A page change refills the rows on screen and rewrites the cell and item widgets it keeps.
// Whatever the rows showed before, each view must then look exactly as a view that showed
// those records from the start.
class TestPageRefill : public QObject
{
    Q_OBJECT

private:
    // Records that differ from row to row in everything a row's widgets depend on: entries
    // present or missing, their count, marks and no marks, short and long texts. `n` is the
    // record number; records of different pages get different mixes.
    static OpmItemData opmRecord(ViewKind kind, int n)
    {
        OpmItemData record;
        fillRecord(record, kind, n);
        const int mix = n + n / 100 * 3;
        OpmWaveValue wave = opmWave(QString::number(1300 + mix % 9));
        wave.power = mix % 3 ? QStringLiteral("-1.5") : QStringLiteral("-123.4567");
        wave.powerUnit = mix % 5 ? QStringLiteral("dBm") : QString();
        wave.linearPower = QString::number(mix * 1.25);
        if (kind == ViewKind::Partial) {
            PartialOpmWaveValue &value = record.partialWaves.first();
            value.waveCount = QList<int>{1, 2, 0, 2, 1, 3, 2}.at(mix % 7);
            value.first = wave;
            value.second = opmWave(QStringLiteral("1550"));
            value.second.ref = QString::number(mix);
            value.firstState = mix % 4;
            value.secondState = mix / 2 % 4;
        } else {
            record.waves.clear();
            const int entries = kind == ViewKind::Opm ? (mix % 4 ? 1 : 0) : QList<int>{5, 7, 2, 5, 0, 5, 3}.at(n % 7);
            for (int i = 0; i < entries; ++i) {
                wave.wavelength = QString::number(1310 + i);
                record.waves.append(wave);
            }
        }
        return record;
    }

    static PonOpmItemData ponRecord(ViewKind kind, int n)
    {
        PonOpmItemData record;
        fillRecord(record, kind, n);
        const int mix = n + n / 100 * 3;
        record.waves.clear();
        // XG-PON: rows of both pages mostly show five entries, so widgets are kept and their
        // marks rewritten.
        const int entries = kind == ViewKind::Pon ? 4 : QList<int>{5, 7, 2, 5, 0, 5, 3}.at(n % 7);
        for (int i = 0; i < entries; ++i) {
            // PON: kinds 0 to 3 picked by the bits of `mix`, so kinds go missing, repeat or are
            // unknown (3); XG-PON: entries in order.
            if (kind == ViewKind::Pon && !(mix >> i & 1))
                continue;
            PonWaveValue wave = ponWave(kind == ViewKind::Pon ? (i + mix) % 4 : i % 3);
            wave.power = QString::number(-mix - i);
            wave.state = (mix + i) % 5; // 3 and 4: no mark
            wave.showDbm = (mix + i) % 2;
            wave.inRange = (mix + i) % 3;
            record.waves.append(wave);
        }
        return record;
    }

    template <typename View>
    static void appendRange(View &view, ViewKind kind, int from, int to)
    {
        using Record = std::decay_t<decltype(view.records().allItems().first())>;
        for (int n = from; n <= to; ++n) {
            if constexpr (std::is_same_v<Record, PonOpmItemData>)
                view.appendRecord(ponRecord(kind, n));
            else
                view.appendRecord(opmRecord(kind, n));
        }
    }

    template <typename View>
    static void show(View &view)
    {
        // The same rows in view whether or not the page bar is shown.
        view.template findChild<QAbstractItemView *>()->setFixedHeight(300);
        view.resize(760, 420);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    // Rows are built, laid out and deleted in the event loop.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static QString describe(QWidget *widget, const QString &indent)
    {
        QString text = QStringLiteral("%1%2 '%3' hidden=%4 geometry=%5,%6 %7x%8 minimum=%9x%10 style=[%11]")
                           .arg(indent, QLatin1String(widget->metaObject()->className()), widget->objectName())
                           .arg(widget->isHidden())
                           .arg(widget->x())
                           .arg(widget->y())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(widget->minimumWidth())
                           .arg(widget->minimumHeight())
                           .arg(widget->styleSheet());
        if (auto *label = qobject_cast<QLabel *>(widget))
            text += QStringLiteral(" text=[%1]").arg(label->text());
        for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            text += QLatin1Char('\n') + describe(child, indent + QLatin1String("  "));
        return text;
    }

    // Everything a user could see of the rows, line by line.
    static QStringList dump(QWidget *view)
    {
        QStringList lines;
        if (auto *table = view->findChild<QTableWidget *>()) {
            QHeaderView *header = table->horizontalHeader();
            for (int column = 0; column < table->columnCount(); ++column)
                lines << QStringLiteral("header %1 '%2' %3 mode %4")
                             .arg(column)
                             .arg(table->horizontalHeaderItem(column)->text())
                             .arg(header->sectionSize(column))
                             .arg(header->sectionResizeMode(column));
            // (The current cell follows the focus, which the fresh window has taken.)
            lines << QStringLiteral("rows %1 scrolled %2 selected %3")
                         .arg(table->rowCount())
                         .arg(table->verticalScrollBar()->value())
                         .arg(table->selectedItems().size());
            for (int row = 0; row < table->rowCount(); ++row) {
                lines << QStringLiteral("row %1 height %2").arg(row).arg(table->rowHeight(row));
                for (int column = 0; column < table->columnCount(); ++column) {
                    QString cell = QStringLiteral("%1,%2:").arg(row).arg(column);
                    if (QTableWidgetItem *item = table->item(row, column))
                        cell += QStringLiteral(" item [%1] align %2 brush %3 %4")
                                    .arg(item->text())
                                    .arg(item->data(Qt::TextAlignmentRole).toInt())
                                    .arg(item->background().style())
                                    .arg(item->background().color().name());
                    if (QWidget *widget = table->cellWidget(row, column))
                        cell += QLatin1Char('\n') + describe(widget, QStringLiteral("  "));
                    lines << cell;
                }
            }
        } else {
            auto *list = view->findChild<QListWidget *>();
            lines << QStringLiteral("rows %1 scrolled %2,%3 selected %4")
                         .arg(list->count())
                         .arg(list->verticalScrollBar()->value())
                         .arg(list->horizontalScrollBar()->value())
                         .arg(list->selectedItems().size());
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem *item = list->item(row);
                QString line = QStringLiteral("row %1 size %2x%3 brush %4")
                                   .arg(row)
                                   .arg(item->sizeHint().width())
                                   .arg(item->sizeHint().height())
                                   .arg(item->background().color().name());
                if (QWidget *widget = list->itemWidget(item))
                    line += QLatin1Char('\n') + describe(widget, QStringLiteral("  "));
                lines << line;
            }
        }
        return lines;
    }

    static void compareDumps(const QStringList &refilled, const QStringList &fresh)
    {
        for (int i = 0; i < qMin(refilled.size(), fresh.size()); ++i) {
            QVERIFY2(refilled.at(i) == fresh.at(i),
                     qPrintable(QStringLiteral("\nrefilled: %1\nfresh:    %2").arg(refilled.at(i), fresh.at(i))));
        }
        QCOMPARE(refilled.size(), fresh.size());
    }

    // The refilled view against a fresh one that holds just the records of that page.
    template <typename View>
    static void compareWithFresh(View &refilled, ViewKind kind, int from, int to)
    {
        settle();
        View fresh;
        appendRange(fresh, kind, from, to);
        show(fresh);
        settle();
        compareDumps(dump(&refilled), dump(&fresh));
    }

    template <typename View>
    static void pageChanges(ViewKind kind)
    {
        View view;
        show(view);
        appendRange(view, kind, 1, 230);
        settle();
        // Rows far down get widgets too, which the next page must not keep out of view.
        view.template findChild<QAbstractItemView *>()->scrollToBottom();
        settle();
        // A selected row (the multi-wave list allows one) does not carry over to the next page.
        view.template findChild<QAbstractItemView *>()->setCurrentIndex(
            view.template findChild<QAbstractItemView *>()->model()->index(98, 0));

        view.gotoPage(2);
        compareWithFresh(view, kind, 101, 200);
        if (QTest::currentTestFailed())
            return;
        view.gotoPage(3);
        compareWithFresh(view, kind, 201, 230);
        if (QTest::currentTestFailed())
            return;
        view.gotoPage(1);
        compareWithFresh(view, kind, 1, 100);
    }

private slots:
    // The partial-wave view logs each mark it shows.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); }

    void pageChanges_data() { addViewRows(); }

    void pageChanges()
    {
        QFETCH(ViewKind, kind);
        switch (kind) {
        case ViewKind::Opm: pageChanges<OpmForm>(kind); break;
        case ViewKind::MultiWave: pageChanges<MultiWaveOpmForm>(kind); break;
        case ViewKind::Partial: pageChanges<PartialOpmForm>(kind); break;
        case ViewKind::Pon: pageChanges<PonOpmForm>(kind); break;
        case ViewKind::XGPon: pageChanges<XGPonForm>(kind); break;
        }
    }
};

QTEST_MAIN(TestPageRefill)
#include "test_pagerefill.moc"
