// What one sample and one mouse move cost on a long sampling run: the chart's own work plus
// a real paint of the plot (replot() alone only schedules one), side by side with a plain
// curve on default attributes over the same samples.
//
// Each case starts from `samples` samples and adds one per iteration; the iteration count is
// fixed and small so that the run length drifts by at most a few percent.

#include "chartform.h"
#include "recordframes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <memory>

namespace {

constexpr int iterations = 40;

// Powers of a drifting real-time reading with a few dips.
class Reading
{
public:
    double next()
    {
        y += random.generateDouble() - 0.5;
        return random.bounded(50) == 0 ? y - 20.0 * random.generateDouble() : y;
    }

private:
    QRandomGenerator random{42};
    double y = -40.0;
};

struct Chart
{
    explicit Chart(int samples)
    {
        form.resize(724, 475);
        form.show();
        QApplication::processEvents();
        plot = form.findChild<QwtPlot *>(QStringLiteral("qwtPlot"));
        for (int i = 0; i < samples; ++i)
            add();
    }

    void add()
    {
        OpmWaveValue &value = form.frame()->value;
        value.powerValue = float(reading.next());
        value.power = QString::number(value.powerValue, 'f', 2);
        value.wavelength = QStringLiteral("1310");
        value.frequency = QStringLiteral("270");
        form.addSample();
    }

    ChartForm form;
    QwtPlot *plot = nullptr;
    Reading reading;
};

void chartAddSample(benchmark::State &state)
{
    Chart chart(int(state.range(0)));
    for (auto _ : state) {
        chart.add();
        benchmark::DoNotOptimize(chart.plot->grab());
    }
}

void chartMouseMove(benchmark::State &state)
{
    Chart chart(int(state.range(0)));
    QWidget *canvas = chart.plot->canvas();
    int x = 0;
    for (auto _ : state) {
        const QPoint pos(100 + (x++ % 200), canvas->height() / 2);
        QMouseEvent move(QEvent::MouseMove, pos, canvas->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        benchmark::DoNotOptimize(chart.plot->grab());
    }
}

// The reference: Qwt's own curve with its default paint attributes on the same plot size.
void plainCurveAddSample(benchmark::State &state)
{
    QwtPlot plot;
    plot.resize(724, 440);
    plot.show();
    QApplication::processEvents();
    auto *curve = new QwtPlotCurve;
    curve->setPen(QColor(236, 101, 56), 0, Qt::SolidLine);
    curve->attach(&plot);
    QVector<double> xs, ys;
    Reading reading;
    plot.setAxisScale(QwtPlot::yLeft, -100, 0);
    QVector<double> xs, ys;
    Reading reading;
    auto append = [&] {
        xs.append(xs.size());
        ys.append(reading.next());
    };
    for (int i = 0; i < state.range(0); ++i)
        append();
    for (auto _ : state) {
        append();
        curve->setSamples(xs, ys);
        plot.setAxisScale(QwtPlot::xBottom, 0, xs.size() - 1);
        plot.replot();
        benchmark::DoNotOptimize(plot.grab());
    }
}

void runLengths(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(65535)->Iterations(iterations)->Unit(benchmark::kMillisecond);
}

BENCHMARK(chartAddSample)->Apply(runLengths);
BENCHMARK(chartMouseMove)->Apply(runLengths);
BENCHMARK(plainCurveAddSample)->Apply(runLengths);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
