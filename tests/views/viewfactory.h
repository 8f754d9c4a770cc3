/*
 * Lets one test body run against five record forms: makeView() picks the ViewAdapter instantiation
 * for a ViewKind, and the test then works through the ViewUnderTest interface. Records go in by
 * two paths, append() for a finished record and parseIntoFrame() for one written into the frame
 * the form holds, and both fill them through the fillRecord() overload that fits the record type.
 * The results are read back either from the stored records or, in rowsOnScreen(), from the child
 * widgets. A data-driven test calls addViewRows() first, then builds its view from the "kind"
 * column.
 */
#pragma once

// The five record views behind one small interface, so that what they share is tested on each.

#include "multiwaveopmform.h"
#include "opmform.h"
#include "partialopmform.h"
#include "ponopmform.h"
#include "xgponform.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

enum class ViewKind { Opm, MultiWave, Partial, Pon, XGPon };

inline OpmWaveValue opmWave(const QString &wavelength)
{
    // Only the wavelength varies. The two power texts agree with each other: 10^(-12.34 / 10) mW
    // is 0.05834 mW, or 58.34 uW.
    OpmWaveValue wave;
    wave.wavelength = wavelength;
    wave.power = QStringLiteral("-12.34");
    wave.powerUnit = QStringLiteral("dBm");
    wave.ref = QStringLiteral("1.00");
    wave.linearPower = QStringLiteral("58.34");
    wave.linearUnit = QStringLiteral("uW");
    wave.frequency = QStringLiteral("270");
    wave.isDb = true;
    return wave;
}

inline PonWaveValue ponWave(int kind)
{
    PonWaveValue wave;
    wave.kind = kind;
    // Kind 0 gives 1310 and kind 1 gives 1490; any other value falls through to 1550.
    wave.wavelength = QString::number(kind == 0 ? 1310 : kind == 1 ? 1490 : 1550);
    wave.power = QStringLiteral("-20.10");
    wave.powerUnit = QStringLiteral("dBm");
    wave.linearPower = QStringLiteral("9.77");
    wave.linearUnit = QStringLiteral("uW");
    wave.ref = QStringLiteral("-3.00");
    wave.showDbm = true;
    wave.isDb = true;
    wave.inRange = true;
    return wave;
}

// A stored record numbered `number`, as each view's frame would parse it.
inline void fillRecord(OpmItemData &record, ViewKind kind, int number)
{
    record.number = QString::number(number);
    record.name = QStringLiteral("R%1").arg(number);
    // The minute wraps at 60, so records 1 and 61 both read 10:01. Tell records apart by number,
    // not by time.
    record.time = QStringLiteral("24/05/01 10:%1").arg(number % 60, 2, 10, QLatin1Char('0'));
    // The partial view's values go into partialWaves and leave waves untouched. waveCount is 1
    // because only `first` is filled.
    if (kind == ViewKind::Partial) {
        PartialOpmWaveValue value;
        value.waveCount = 1;
        value.first = opmWave(QStringLiteral("1310"));
        record.partialWaves.append(value);
    } else {
        record.waves.append(opmWave(QStringLiteral("1310")));
    }
}

inline void fillRecord(PonOpmItemData &record, ViewKind, int number)
{
    record.number = QString::number(number);
    record.name = QStringLiteral("P%1").arg(number);
    record.time = QStringLiteral("24/05/01 11:00");
    record.waves.append(ponWave(0));
}

class ViewUnderTest
{
public:
    virtual ~ViewUnderTest() = default;
    virtual QWidget *widget() = 0;
    virtual BaseFormLogic *logic() = 0;
    virtual void append(int number) = 0;
    // Writes a parsed record numbered `number` into the view's current frame.
    virtual void parseIntoFrame(int number) = 0;
    virtual bool frameIsEmpty() = 0;
    virtual int count() = 0;
    virtual QStringList allNumbers() = 0;
    virtual const Agent *agent() = 0;

    // Searches the whole child tree by object name and gives null when no such child exists.
    PageWidget *pageBar() { return widget()->findChild<PageWidget *>(QStringLiteral("pageWidget")); }

    // The rows on screen as "first..last (rows)" by record number, "" when there are none.
    QString rowsOnScreen()
    {
        QString first;
        QString last;
        int rows = 0;
        if (auto *table = widget()->findChild<QTableWidget *>()) {
            rows = table->rowCount();
            if (rows) {
                // The number is read from column 0, so the first and last rows need an item there.
                first = table->item(0, 0)->text();
                last = table->item(rows - 1, 0)->text();
            }
        } else {
            // A list row gets its item widget when it comes into view.
            widget()->show();
            auto *list = widget()->findChild<QListWidget *>();
            // Scrolling comes first because the row's widget may not exist until then. A row still
            // without one yields a marker text, which shows up in the comparison.
            const auto number = [list](int row) {
                list->scrollToItem(list->item(row));
                QWidget *item = list->itemWidget(list->item(row));
                return item ? item->findChild<QLabel *>("numLabel")->text() : QStringLiteral("(not built)");
            };
            rows = list->count();
            if (rows) {
                first = number(0);
                last = number(rows - 1);
            }
        }
        // Records 4 to 6 on screen give "4..6 (3)".
        return rows ? QStringLiteral("%1..%2 (%3)").arg(first, last).arg(rows) : QString();
    }
};

// The adapter owns the form by value, so pointers from widget(), logic() and agent() last only as
// long as the adapter. View must convert to both QWidget and BaseFormLogic.
template <typename View, typename Record, typename RecordFrame>
class ViewAdapter : public ViewUnderTest
{
public:
    explicit ViewAdapter(ViewKind kind) : kind(kind) {}

    QWidget *widget() override { return &view; }
    BaseFormLogic *logic() override { return &view; }

    void append(int number) override
    {
        Record record;
        fillRecord(record, kind, number);
        view.appendRecord(record);
    }

    void parseIntoFrame(int number) override
    {
        auto *frame = dynamic_cast<RecordFrame *>(view.frame());
        // A failed QVERIFY returns from this method only; the calling test carries on with the
        // failure recorded.
        QVERIFY(frame);
        fillRecord(frame->record, kind, number);
    }

    bool frameIsEmpty() override
    {
        auto *frame = dynamic_cast<RecordFrame *>(view.frame());
        // A null frame, or one of another type, counts as not empty.
        return frame && frame->record.number.isEmpty() && frame->buffer.isEmpty();
    }

    int count() override { return view.records().count(); }

    QStringList allNumbers() override
    {
        QStringList numbers;
        for (const Record &record : view.records().allItems())
            numbers << record.number;
        return numbers;
    }

    const Agent *agent() override { return &view.records(); }

    View view;
    const ViewKind kind;
};

inline std::unique_ptr<ViewUnderTest> makeView(ViewKind kind)
{
    // The record and frame types named here must match what the form's frame() really holds, or
    // the casts in ViewAdapter give null.
    switch (kind) {
    case ViewKind::Opm: return std::make_unique<ViewAdapter<OpmForm, OpmItemData, OpmValueFrame>>(kind);
    case ViewKind::MultiWave:
        return std::make_unique<ViewAdapter<MultiWaveOpmForm, OpmItemData, OpmValueFrame>>(kind);
    case ViewKind::Partial:
        return std::make_unique<ViewAdapter<PartialOpmForm, OpmItemData, PartialOpmValueFrame>>(kind);
    case ViewKind::Pon: return std::make_unique<ViewAdapter<PonOpmForm, PonOpmItemData, PonFrame>>(kind);
    case ViewKind::XGPon: return std::make_unique<ViewAdapter<XGPonForm, PonOpmItemData, PonFrame>>(kind);
    }
    return nullptr;
}

Q_DECLARE_METATYPE(ViewKind)

struct NamedView
{
    const char *name;
    ViewKind kind;
};

// A new view needs an entry here as well as a ViewKind value and a case in makeView().
inline const NamedView allViews[] = {{"OpmForm", ViewKind::Opm},
                                     {"MultiWaveOpmForm", ViewKind::MultiWave},
                                     {"PartialOpmForm", ViewKind::Partial},
                                     {"PonOpmForm", ViewKind::Pon},
                                     {"XGPonForm", ViewKind::XGPon}};

// One data row per view, named after it, with the single column "kind".
inline void addViewRows()
{
    // The column has to exist before a row streams its value into it.
    QTest::addColumn<ViewKind>("kind");
    for (const NamedView &view : allViews)
        QTest::addRow("%s", view.name) << view.kind;
}
