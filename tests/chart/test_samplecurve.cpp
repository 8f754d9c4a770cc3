// The sample curve draws only what covers pixels: on screen it must look exactly like a
// plain curve over the same samples, whatever the zoom, pan or clipping.

#include "samplecurve.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <cmath>
#include <memory>

namespace {

using Series = QPair<QVector<double>, QVector<double>>;

Series randomWalk(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<double> xs(n), ys(n);
    double y = -40.0;
    for (int i = 0; i < n; ++i) {
        y += random.generateDouble() - 0.5;
        // Occasional spikes, as a loose connector gives.
        ys[i] = random.bounded(50) == 0 ? y - 30.0 * random.generateDouble() : y;
        xs[i] = i;
    }
    return {xs, ys};
}

Series sine(int n)
{
    QVector<double> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = i;
        ys[i] = -30.0 + 20.0 * std::sin(i / 7.0);
    }
    return {xs, ys};
}

// The chart's plot with one curve; its picture at a fixed size.
QImage render(QwtPlotCurve *curve, const QRectF &scale)
{
    QwtPlot plot;
    plot.resize(724, 440);
    plot.setAxisScale(QwtPlot::xBottom, scale.left(), scale.right());
    plot.setAxisScale(QwtPlot::yLeft, scale.top(), scale.bottom());
    curve->setPen(QColor(236, 101, 56), 0, Qt::SolidLine);
    curve->attach(&plot);
    plot.replot();
    const QImage image = plot.grab().toImage();
    curve->detach();
    return image;
}

struct Comparison
{
    int linePixels = 0; // in the plain picture
    int differing = 0;
    int farOff = 0; // line pixels of either picture with no line pixel of the other next to them
};

Comparison compare(const QImage &expected, const QImage &actual)
{
    const QRgb line = QColor(236, 101, 56).rgb();
    auto isLine = [&](const QImage &image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height()
            && image.pixel(x, y) == line;
    };
    auto nearLine = [&](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (isLine(image, x + dx, y + dy))
                    return true;
        return false;
    };
    Comparison c;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            c.linePixels += isLine(expected, x, y);
            if (expected.pixel(x, y) == actual.pixel(x, y))
                continue;
            ++c.differing;
            if ((isLine(expected, x, y) && !nearLine(actual, x, y))
                || (isLine(actual, x, y) && !nearLine(expected, x, y))
                || (!isLine(expected, x, y) && !isLine(actual, x, y)))
                ++c.farOff;
        }
    }
    return c;
}

} // namespace

class TestSampleCurve : public QObject
{
    Q_OBJECT

private slots:
    void looksLikePlainCurve_data();
    void looksLikePlainCurve();
};

void TestSampleCurve::looksLikePlainCurve_data()
{
    QTest::addColumn<Series>("series");
    QTest::addColumn<QRectF>("scale"); // x from left to right, y from top to bottom

    const Series full = randomWalk(65535, 7);
    QTest::newRow("65535 samples, whole run") << full << QRectF(QPointF(0, -100), QPointF(65534, 0));
    QTest::newRow("zoomed to 200 samples")
        << full << QRectF(QPointF(30000, -100), QPointF(30200, 0));
    QTest::newRow("zoomed between two samples")
        << full << QRectF(QPointF(1000.2, -100), QPointF(1000.7, 0));
    QTest::newRow("y zoomed, line leaves the canvas")
        << full << QRectF(QPointF(0, -45), QPointF(65534, -38));
    QTest::newRow("panned past the end") << full << QRectF(QPointF(70000, -100), QPointF(80000, 0));
    QTest::newRow("panned half out") << full << QRectF(QPointF(-20000, -100), QPointF(20000, 0));
    QTest::newRow("short run") << randomWalk(9, 3) << QRectF(QPointF(0, -60), QPointF(10, -20));
    QTest::newRow("dense sine") << sine(20000) << QRectF(QPointF(0, -60), QPointF(19999, 0));
    QTest::newRow("sparse sine") << sine(300) << QRectF(QPointF(0, -60), QPointF(299, 0));
}

void TestSampleCurve::looksLikePlainCurve()
{
    QFETCH(Series, series);
    QFETCH(QRectF, scale);

    QwtPlotCurve plain;
    plain.setSamples(series.first, series.second);
    SampleCurve reduced;
    reduced.showSamples(series.first, series.second);

    const QImage expected = render(&plain, scale);
    const QImage actual = render(&reduced, scale);
    QCOMPARE(actual.size(), expected.size());
    const Comparison c = compare(expected, actual);
    // The raster engine may stroke a vertical run of a long polyline one pixel aside depending
    // on how the polyline is split, in the plain curve as much as here; nothing more may differ.
    QVERIFY2(c.farOff == 0, qPrintable(QStringLiteral("%1 line pixels more than a pixel off")
                                           .arg(c.farOff)));
    QVERIFY2(c.differing <= c.linePixels / 100,
             qPrintable(QStringLiteral("%1 of %2 line pixels differ").arg(c.differing)
                            .arg(c.linePixels)));
}

QTEST_MAIN(TestSampleCurve)
#include "test_samplecurve.moc"
