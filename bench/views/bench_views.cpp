// Record views at the size of the largest import: 65,535 records.
//
//   BM_AppendOffScreen/<view>  storing one record while page 1 is on screen (amortised)
//   BM_AppendOnScreen/<view>   filling the page on screen with 100 records, one by one, each in
//                              its own pass of the event loop as during an import
//   BM_GotoPage/<view>         showing a full page of 100 records with its cell widgets,
//                              in place of the page before (records of the same kind)
//   BM_GotoPageNewShapes/<view> the same where every row needs other widgets than before
//   BM_MemoryPerRecord/<view>  heap bytes per stored record (counter "bytes_per_record")
//
// pagearea:0 shows the view alone in a wide window; pagearea:1 as the main window first shows
// it, in the styled page area of a 640 x 480 window.
// Records come from the real frame parsers, so their texts are sized and allocated as in use.

#include "multiwaveopmform.h"
#include "opmform.h"
#include "partialopmform.h"
#include "ponopmform.h"
#include "xgponform.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDataStream>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <malloc.h>

namespace {

constexpr int LargestImport = 65535;

// Header of a stored record: name, date-time, number.
QByteArray recordHeader(int number)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    const QByteArray name = QByteArrayLiteral("FIBER-A");
    out << qint8(name.size());
    out.writeRawData(name.constData(), name.size());
    out << quint16(2024) << quint8(5) << quint8(17) << quint8(9) << quint8(number % 60) << quint8(0);
    out << quint16(number);
    return bytes;
}

// One OPM entry (wavelength, power, unit, linear power, unit, REF, frequency).
QByteArray opmEntry(int wavelength, float power)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint16(wavelength) << power << quint8(0x20) << 0.0583f << quint8(0x03) << -3.5f << quint16(270);
    return bytes;
}

QByteArray ponEntry(int kind, float power)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << qint8(kind) << quint16(1310 + 180 * kind) << power << quint8(0x20) << 0.0098f << quint8(0x03) << -3.0f
        << qint8(kind % 3);
    return bytes;
}

template <typename RecordFrame>
auto parse(const QByteArray &payload)
{
    RecordFrame frame;
    frame.payload = payload;
    frame.parseData();
    return frame.record;
}

// A record as each view's frame parses it; otherShape() is one whose row needs other cell or
// item widgets (fewer entries), for page changes that cannot keep a row's widgets.
struct Opm
{
    using View = OpmForm;
    static OpmItemData record(int n) { return parse<OpmValueFrame>(recordHeader(n) + opmEntry(1310, -12.5f)); }
};

struct MultiWave
{
    using View = MultiWaveOpmForm;
    static OpmItemData record(int n, int entries = 5)
    {
        const int wavelengths[] = {850, 1300, 1310, 1490, 1550};
        QByteArray payload = recordHeader(n);
        for (int i = 0; i < entries; ++i)
            payload += opmEntry(wavelengths[i], -10.25f);
        return parse<OpmValueFrame>(payload);
    }
    static OpmItemData otherShape(int n) { return record(n, 3); }
};

struct Partial
{
    using View = PartialOpmForm;
    static OpmItemData record(int n)
    {
        return parse<PartialOpmValueFrame>(recordHeader(n) + opmEntry(1310, -12.5f) + opmEntry(1550, -14.0f));
    }
    static OpmItemData otherShape(int n)
    {
        return parse<PartialOpmValueFrame>(recordHeader(n) + opmEntry(1310, -12.5f));
    }
};

struct Pon
{
    using View = PonOpmForm;
    static PonOpmItemData record(int n)
    {
        return parse<PonFrame>(recordHeader(n) + ponEntry(0, -18.2f) + ponEntry(1, -20.4f) + ponEntry(2, -22.6f));
    }
    static PonOpmItemData otherShape(int n)
    {
        return parse<PonFrame>(recordHeader(n) + ponEntry(0, -18.2f) + ponEntry(2, -22.6f));
    }
};

struct XGPon
{
    using View = XGPonForm;
    static PonOpmItemData record(int n) { return Pon::record(n); }
    static PonOpmItemData otherShape(int n) { return Pon::otherShape(n); }
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Where a view is shown: alone in a wide window (every column stretched), or as in the main
// window, inside the page area with its style sheet and font at the window's first size, where
// the narrow-width rule sizes the text columns to their contents.
enum HostKind
{
    WideWindow,
    PageArea
};

template <typename View>
class Host
{
public:
    explicit Host(HostKind kind)
    {
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->addWidget(&view);
        if (kind == PageArea) {
            page.setFont(QFont(QStringLiteral("Arial"), 10));
            page.setStyleSheet(QStringLiteral("QTableWidget\n{\n\tcolor: rgb(153,153,153);\n\tgridline-color: rgb(195,194,193);\n}"
                                              "\n\nQHeaderView::section\n{\n\tfont-size: 10pt;\n\tcolor: rgb(102, 102, 102);"
                                              "\n\tbackground-color: rgb(222, 222, 222);\n\tborder: 1px solid rgb(195,194,193);"
                                              "\n\tborder-left:none; \n}"));
            page.resize(640, 400);
        } else {
            page.resize(1000, 700);
        }
        page.show();
    }

    QWidget page;
    View view; // destroyed first, so the page never deletes it
};

// Records 1 to `count`, parsed before timing starts.
template <typename Kind>
auto parsedRecords(int count)
{
    QVector<decltype(Kind::record(1))> records;
    for (int n = 1; n <= count; ++n)
        records.append(Kind::record(n));
    return records;
}

template <typename Kind>
void BM_AppendOffScreen(benchmark::State &state)
{
    const auto records = parsedRecords<Kind>(1000);
    Host<typename Kind::View> host(HostKind(state.range(0)));
    auto &view = host.view;
    // Page 1 stays on screen with its rows; every timed record goes to a later page.
    const auto fillFirstPage = [&] {
        for (int n = 0; n < 100; ++n)
            view.appendRecord(records.at(n));
        settle();
        return 100;
    };
    int stored = fillFirstPage();
    for (auto _ : state) {
        if (stored == LargestImport) {
            state.PauseTiming();
            view.clearRecords();
            stored = fillFirstPage();
            state.ResumeTiming();
        }
        view.appendRecord(records.at(stored % records.size()));
        ++stored;
    }
    state.SetItemsProcessed(state.iterations());
}

// The timed parts on their own, so that a profiler can count just them.
template <typename View, typename Record>
[[gnu::noinline]] void fillPageOnScreen(View &view, const QVector<Record> &records)
{
    // Each record arrives in its own event; the window lays out and paints in between.
    for (const Record &record : records) {
        view.appendRecord(record);
        QCoreApplication::processEvents();
    }
}

[[gnu::noinline]] void changePage(BaseFormLogic *form, int page, bool paint)
{
    form->gotoPage(page);
    // The replaced rows are deleted in the event loop, then the page is laid out and painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (paint)
        QCoreApplication::processEvents();
}

template <typename Kind>
void BM_AppendOnScreen(benchmark::State &state)
{
    const auto records = parsedRecords<Kind>(100);
    Host<typename Kind::View> host(HostKind(state.range(0)));
    auto &view = host.view;
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        view.clearRecords();
        settle();
        state.ResumeTiming();
        fillPageOnScreen(view, records);
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}

// Pages 1 and 2 on screen in turn; page 2's records from `secondPage`.
template <typename Kind, typename SecondPage>
void gotoPageBench(benchmark::State &state, SecondPage secondPage)
{
    Host<typename Kind::View> host(HostKind(state.range(1)));
    auto &view = host.view;
    for (int n = 1; n <= 200; ++n)
        view.appendRecord(n <= 100 ? Kind::record(n) : secondPage(n));
    settle();
    int page = 1;
    const bool paint = state.range(0);
    // Through the interface, as the page bar's signal reaches it.
    BaseFormLogic *form = &view;
    benchmark::DoNotOptimize(form);
    for (auto _ : state) {
        page = 3 - page;
        changePage(form, page, paint);
        if (!paint) {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
}

template <typename Kind>
void BM_GotoPage(benchmark::State &state)
{
    gotoPageBench<Kind>(state, [](int n) { return Kind::record(n); });
}

// Every row of the other page needs other widgets, so none can be kept.
template <typename Kind>
void BM_GotoPageNewShapes(benchmark::State &state)
{
    gotoPageBench<Kind>(state, [](int n) { return Kind::otherShape(n); });
}

template <typename Kind>
void BM_MemoryPerRecord(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto *view = new typename Kind::View;
        // Page 1 on screen first, so only stored values count below.
        for (int n = 0; n < 100; ++n)
            view->appendRecord(Kind::record(n + 1));
        settle();
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int n = 100; n < LargestImport; ++n)
            view->appendRecord(Kind::record(n + 1)); // each record owns its texts, as parsed
        state.PauseTiming();
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_record"] = double(after - before) / (LargestImport - 100);
        delete view;
        settle();
        state.ResumeTiming();
    }
}

} // namespace

#define VIEW_BENCHMARKS(Kind)                                                                        \
    BENCHMARK_TEMPLATE(BM_AppendOffScreen, Kind)                                                      \
        ->Name("BM_AppendOffScreen/" #Kind)                                                           \
        ->ArgName("pagearea")                                                                         \
        ->DenseRange(WideWindow, PageArea);                                                           \
    BENCHMARK_TEMPLATE(BM_AppendOnScreen, Kind)                                                       \
        ->Name("BM_AppendOnScreen/" #Kind)                                                            \
        ->ArgName("pagearea")                                                                         \
        ->DenseRange(WideWindow, PageArea)                                                            \
        ->Unit(benchmark::kMillisecond);                                                              \
    BENCHMARK_TEMPLATE(BM_GotoPage, Kind)                                                             \
        ->Name("BM_GotoPage/" #Kind)                                                                  \
        ->ArgNames({"painted", "pagearea"})                                                           \
        ->ArgsProduct({{0, 1}, {WideWindow, PageArea}})                                               \
        ->Unit(benchmark::kMillisecond);                                                              \
    BENCHMARK_TEMPLATE(BM_MemoryPerRecord, Kind)                                                      \
        ->Name("BM_MemoryPerRecord/" #Kind)                                                           \
        ->Unit(benchmark::kMillisecond)                                                               \
        ->Iterations(1);

#define SHAPE_BENCHMARKS(Kind)                                                                       \
    BENCHMARK_TEMPLATE(BM_GotoPageNewShapes, Kind)                                                    \
        ->Name("BM_GotoPageNewShapes/" #Kind)                                                         \
        ->ArgNames({"painted", "pagearea"})                                                           \
        ->ArgsProduct({{0, 1}, {WideWindow, PageArea}})                                               \
        ->Unit(benchmark::kMillisecond);

VIEW_BENCHMARKS(Opm)
VIEW_BENCHMARKS(MultiWave)
VIEW_BENCHMARKS(Partial)
VIEW_BENCHMARKS(Pon)
VIEW_BENCHMARKS(XGPon)
// A single-wave row always needs the same two cells.
SHAPE_BENCHMARKS(MultiWave)
SHAPE_BENCHMARKS(Partial)
SHAPE_BENCHMARKS(Pon)
SHAPE_BENCHMARKS(XGPon)

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
