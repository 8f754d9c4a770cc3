// What one sample and one mouse move cost on a long sampling run: the chart's own work plus a
// real paint of its plot (replot() alone only schedules one), against the same chart drawing
// its samples with a plain QwtPlotCurve on the library's default attributes.
//
// Each case starts from `samples` samples and adds one per iteration; the iteration count is
// fixed and small, so the run length drifts by at most a few percent. Between iterations,
// untimed, the event loop runs once, as it does between two samples in the program.

#include "chartform.h"
#include "recordframes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <cmath>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int iterations = 40;

// A real-time reading: a slow drift around -30 dBm, noise, and now and then a dip.
class Reading
{
public:
    double next()
    {
        const double drift = 3.0 * std::sin(++n / 500.0);
        const double noise = random.generateDouble() - 0.5;
        const double dip = random.bounded(100) == 0 ? -20.0 * random.generateDouble() : 0.0;
        return -30.0 + drift + noise + dip;
    }

private:
    QRandomGenerator random{42};
    int n = 0;
};

// A chart on screen holding `samples` samples; with `plainCurve` its samples are drawn by a
// plain QwtPlotCurve instead of its own curve, everything else alike.
class Chart
{
public:
    Chart(int samples, bool plainCurve)
    {
        form.resize(724, 475);
        form.show();
        QApplication::processEvents();
        plot = form.findChild<QwtPlot *>(QStringLiteral("qwtPlot"));
        canvas = plot->canvas();
        if (plainCurve) {
            for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
                item->setVisible(false);
            plain = new QwtPlotCurve; // the plot deletes it
            plain->setPen(QColor(236, 101, 56), 0, Qt::SolidLine);
            plain->attach(plot);
        }
        for (int i = 0; i < samples; ++i) {
            add();
            if (i % 256 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        target = QPixmap(plot->size());
    }

    void add()
    {
        OpmWaveValue &value = form.frame()->value;
        const double power = reading.next();
        value.powerValue = float(power);
        value.power = QString::number(power, 'f', 2);
        value.wavelength = QStringLiteral("1310");
        value.frequency = QStringLiteral("270");
        form.addSample();
        if (plain) {
            xs.append(xs.size());
            ys.append(double(value.powerValue));
            plain->setSamples(xs, ys);
        }
    }

    void moveMouse()
    {
        const QPoint pos(100 + (moves++ % 200), canvas->height() / 2);
        QMouseEvent move(QEvent::MouseMove, pos, canvas->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }

    // The paint that replot() scheduled, into a picture of the plot.
    void paint() { plot->render(&target); }

private:
    ChartForm form;
    QwtPlot *plot = nullptr;
    QWidget *canvas = nullptr;
    QwtPlotCurve *plain = nullptr;
    QVector<double> xs, ys;
    Reading reading;
    QPixmap target;
    int moves = 0;
};

void runEventLoopUntimed(benchmark::State &state)
{
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
}

void addSample(benchmark::State &state, bool plainCurve)
{
    Chart chart(int(state.range(0)), plainCurve);
    for (auto _ : state) {
        chart.add();
        chart.paint();
        runEventLoopUntimed(state);
    }
}

void mouseMove(benchmark::State &state, bool plainCurve)
{
    Chart chart(int(state.range(0)), plainCurve);
    for (auto _ : state) {
        chart.moveMouse();
        chart.paint();
        runEventLoopUntimed(state);
    }
}

void runLengths(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(65535)->Iterations(iterations)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(addSample, chart, false)->Apply(runLengths);
BENCHMARK_CAPTURE(addSample, plainCurve, true)->Apply(runLengths);
BENCHMARK_CAPTURE(mouseMove, chart, false)->Apply(runLengths);
BENCHMARK_CAPTURE(mouseMove, plainCurve, true)->Apply(runLengths);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef __GLIBC__
    // Qt and Qwt allocate picture-sized buffers on every paint. Keep them in the heap, so
    // the figures measure painting rather than the page faults of fresh mappings.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
