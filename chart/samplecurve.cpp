#include "samplecurve.h"

#include <QPainter>
#include <QPolygonF>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

// First index in [from, to] whose x is not below value; to + 1 when there is none.
int firstNotBelow(const QwtSeriesData<QPointF> &series, int from, int to, double value)
{
    int lo = from;
    int hi = to + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (series.sample(size_t(mid)).x() < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// First index in [from, to] whose x is above value; to + 1 when there is none.
int firstAbove(const QwtSeriesData<QPointF> &series, int from, int to, double value)
{
    int lo = from;
    int hi = to + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (series.sample(size_t(mid)).x() <= value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Whole pixels, halves upward, as the library rounds for an aligning painter; kept in double
// so that far-off neighbours cannot overflow an int.
double aligned(double v)
{
    return std::floor(v + 0.5);
}

// Collapses consecutive points of one pixel column to entry, extremes (in their order) and
// exit. All of them lie on one vertical line, so the pixels covered stay the same.
class ColumnReducer
{
public:
    explicit ColumnReducer(QPolygonF &out) : out(out) {}

    void add(const QPointF &p)
    {
        if (count > 0 && p.x() == entry.x()) {
            if (p.y() < low.y()) {
                low = p;
                lowAt = count;
            }
            if (p.y() > high.y()) {
                high = p;
                highAt = count;
            }
            exit = p;
            ++count;
            return;
        }
        flush();
        entry = low = high = exit = p;
        lowAt = highAt = 0;
        count = 1;
    }

    void flush()
    {
        if (count == 0)
            return;
        append(entry);
        if (lowAt < highAt) {
            append(low);
            append(high);
        } else {
            append(high);
            append(low);
        }
        append(exit);
        count = 0;
    }

private:
    void append(const QPointF &p)
    {
        if (out.isEmpty() || out.last() != p)
            out += p;
    }

    QPolygonF &out;
    QPointF entry, low, high, exit;
    int lowAt = 0;
    int highAt = 0;
    int count = 0;
};

// Reads two parallel vectors that the owner keeps; copying them on every new sample would
// cost more than the paint it serves.
class VectorRefSeries : public QwtSeriesData<QPointF>
{
public:
    VectorRefSeries(const QVector<double> &xs, const QVector<double> &ys) : xs(xs), ys(ys) {}

    size_t size() const override { return size_t(qMin(xs.size(), ys.size())); }
    QPointF sample(size_t i) const override { return QPointF(xs.at(int(i)), ys.at(int(i))); }

    QRectF boundingRect() const override
    {
        if (d_boundingRect.width() < 0)
            d_boundingRect = qwtBoundingRect(*this);
        return d_boundingRect;
    }

private:
    const QVector<double> &xs;
    const QVector<double> &ys;
};

} // namespace

SampleCurve::SampleCurve() : QwtPlotCurve(QString()) {}

void SampleCurve::showSamples(const QVector<double> &xs, const QVector<double> &ys)
{
    setData(new VectorRefSeries(xs, ys));
}

void SampleCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                            const QRectF &canvasRect, int from, int to) const
{
    if (from > to)
        return;
    // Reducing to pixel columns is exact only for plain lines on whole pixels.
    const bool plainLine = QwtPainter::roundingAlignment(painter) && !testCurveAttribute(Fitted)
        && brush().style() == Qt::NoBrush;
    if (!plainLine) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    const QwtSeriesData<QPointF> &series = *data();
    // The canvas reaches a little beyond the ends of the scale (its margins).
    const double xLeft = xMap.invTransform(canvasRect.left());
    const double xRight = xMap.invTransform(canvasRect.right());
    const double xLow = qMin(xLeft, xRight);
    const double xHigh = qMax(xLeft, xRight);
    // The samples on screen and the nearest one beyond each edge, whose segment crosses it.
    const int first = qMax(from, firstNotBelow(series, from, to, xLow) - 1);
    const int last = qMin(to, firstAbove(series, from, to, xHigh));

    QPolygonF line;
    line.reserve(qMin(last - first + 1, 4 * int(canvasRect.width()) + 8));
    ColumnReducer columns(line);
    for (int i = first; i <= last; ++i) {
        const QPointF s = series.sample(size_t(i));
        const QPointF p(aligned(xMap.transform(s.x())), aligned(yMap.transform(s.y())));
        // A non-finite reading has no place on screen; the line joins its neighbours.
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            columns.add(p);
    }
    columns.flush();

    if (testPaintAttribute(ClipPolygons)) {
        const qreal pw = qMax(qreal(1.0), painter->pen().widthF());
        line = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), line, false);
    }
    QwtPainter::drawPolyline(painter, line);
}
