#pragma once

#include "baseformlogic.h"
#include "items.h"
#include "pagewidget.h"

#include <QWidget>

#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QLabel;
class QListWidget;
class QResizeEvent;
class QTableWidget;
struct OpmWaveValue;

// What every record view shares whatever its record type: the page bar, the cell widgets of
// the rows on screen and the report export's outcome messages.
class RecordFormBase : public QWidget, public BaseFormLogic
{
    Q_OBJECT

public:
    explicit RecordFormBase(QWidget *parent);

public slots:
    void gotoPage(int num) override = 0;

protected:
    // The outcome messages of an export, translated in the view's own context.
    struct ExportTexts
    {
        QString noData;
        QString exported;
        QString failed;
    };
    // Nothing is written without records; otherwise write() saves the workbook.
    void exportWith(int recordCount, const std::function<bool()> &write, const ExportTexts &texts);

    virtual void clearRows() = 0;
    // After a page change has shown its records.
    virtual void pageShown() {}

    // Cell and item widgets are made only for rows in or near the viewport, when they come
    // into view: a page of list rows carries thousands of labels, far too many to build on
    // every page change or keep for rows nobody looks at.
    void watchRows(QAbstractItemView *rows);
    void rowAdded() { rowWidgetsBuilt.append(false); }
    void buildVisibleRowWidgets();
    // After the current event: finding the rows in view lays the rows out, which a run of
    // appended records should pay for once, not once per record.
    void buildVisibleRowWidgetsLater();
    virtual void buildRowWidgets(int row) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The parent for new cell and item widgets: the viewport that takes them over anyway, so
    // handing them over does not restyle them a second time.
    QWidget *cellParent() const;
    // Removes every row with its widgets.
    void removeRows();

    PageWidget *pageWidget = nullptr;
    // The widgets made for the rows on screen; their table or list owns and destroys them.
    QList<QWidget *> cellWidgets;

private:
    QAbstractItemView *rowsView = nullptr;
    QVector<bool> rowWidgetsBuilt;
    bool buildScheduled = false;
};

// A view that shows one record per table row.
class TableRecordForm : public RecordFormBase
{
protected:
    using RecordFormBase::RecordFormBase;

    void setRowsWidget(QTableWidget *rows);
    // No editing or selection; from wideFrom pixels on every column stretches, below it the
    // contentColumns fit their contents and the others share the rest.
    void setColumnRule(int wideFrom, std::initializer_list<int> contentColumns);
    void resizeEvent(QResizeEvent *event) override;

    void clearRows() override;
    void pageShown() override;

    // Inserts row `row` with the record's number, name and time.
    void insertRecordRow(int row, const QString &number, const QString &name, const QString &time);
    // Restores the header texts that a page change cleared with the rows.
    void restoreHeaderLabels(const QStringList &labels);
    void setTextCell(int row, int column, const QString &text);
    void setCellWidget(int row, int column, QWidget *widget);
    void tintItems(int row, std::initializer_list<int> columns);
    // The value columns 4 to 7 of the single-wave table and of a one-wavelength partial-wave
    // row: REF and frequency as items, power and linear power as PowerItem cells.
    void showOpmReadingItems(int row, const OpmWaveValue &entry);
    void showOpmReadingWidgets(int row, const OpmWaveValue &entry);

    QTableWidget *table = nullptr;

private:
    void applyColumnRule(int width);

    int wideFrom = 0;
    QVector<int> contentColumns;
};

// A view that shows one record per list row, each an item widget.
class ListRecordForm : public RecordFormBase
{
protected:
    using RecordFormBase::RecordFormBase;

    void setRowsWidget(QListWidget *rows);
    void clearRows() override;

    // Number, name and time into the header line of an item widget's form.
    template <typename ItemForm, typename Record>
    static void showRecordHeader(ItemForm *form, const Record &record)
    {
        form->numLabel->setText(record.number);
        form->nameLabel->setText(record.name);
        form->dateTimeLabel->setText(record.time);
    }
    // The labels of wavelength entry n (1-based) named prefix + n, in the order of prefixes.
    static QVector<QLabel *> entryLabels(QWidget *item, int n, std::initializer_list<const char *> prefixes);
    // Inserts list row `row` sized for its item widget and coloured by the row's parity.
    void addListRow(int row, QSize itemSize);
    void setRowWidget(int row, QWidget *itemWidget);

    QListWidget *list = nullptr;
};

// The paging skeleton of a view over records of type Record, taken from frames of type
// RecordFrame, shown in rows of kind Rows (TableRecordForm or ListRecordForm).
template <typename Record, typename RecordFrame, typename Rows>
class RecordForm : public Rows
{
public:
    int currentPage() override { return items.currentPage; }
    void setCurrentPage(int page) override { items.currentPage = page; }
    Frame *frame() override { return this->currentFrame; }
    int nextRecordIndex() override { return items.count() + 1; }

    void addFrameRecord() override
    {
        appendRecord(static_cast<RecordFrame *>(this->currentFrame)->record);
        BaseFormLogic::addFrameRecord();
    }

    void gotoPage(int num) override
    {
        if (num < 1 || num > items.pageCount() || num == items.currentPage)
            return;
        this->removeRows();
        items.currentPage = num;
        rowsPage = num;
        const QVector<Record> &page = items.page(num);
        for (int row = 0; row < page.size(); ++row) {
            showRecord(row, page.at(row));
            this->rowAdded();
        }
        this->pageShown();
        this->buildVisibleRowWidgets();
    }

    void newFrame() override { this->currentFrame = new RecordFrame; }

    void clearRecords() override
    {
        items.clear();
        rowsPage = 0;
        this->removeRows();
        this->pageWidget->reSetcurrentPage();
    }

    // Stores the record and shows it when its page is on screen.
    void appendRecord(const Record &record)
    {
        const int row = items.append(record);
        if (row < 0)
            return;
        rowsPage = items.currentPage;
        showRecord(row, record);
        this->rowAdded();
        this->buildVisibleRowWidgetsLater();
    }

    const Items<Record> &records() const { return items; }

protected:
    explicit RecordForm(QWidget *parent)
        : Rows(parent)
    {
        newFrame();
    }

    // Puts one record into row `row` (its index within the page on screen, 0 to 99)...
    virtual void showRecord(int row, const Record &record) = 0;
    // ...and, once the row comes into view, its cell or item widgets.
    virtual void showRecordWidgets(int row, const Record &record) = 0;

    void buildRowWidgets(int row) override
    {
        if (rowsPage < 1 || rowsPage > items.pageCount() || row >= items.page(rowsPage).size())
            return;
        showRecordWidgets(row, items.page(rowsPage).at(row));
    }

    // Wires the generated rows widget and page bar; the bar stays hidden below two pages.
    template <typename RowsWidget>
    void attach(RowsWidget *rows, PageWidget *bar)
    {
        this->setRowsWidget(rows);
        this->watchRows(rows);
        this->pageWidget = bar;
        bar->hide();
        QObject::connect(bar, &PageWidget::gotoPage, this, &RecordFormBase::gotoPage);
        QObject::connect(&items, &Agent::pageCountChanged, bar, &PageWidget::setPageCount);
    }

    // The writer lives for this one call and is made only when there is something to save.
    template <typename Writer>
    void exportRecords(const QString &dir, const typename Rows::ExportTexts &texts)
    {
        this->exportWith(
            items.count(),
            [&] {
                Writer writer(nullptr);
                return writer.writeXlsx(items.allItems(), dir);
            },
            texts);
    }

    Items<Record> items;

private:
    // The page whose records have rows; 0 while there are none.
    int rowsPage = 0;
};
