#include "samplecurve.h"

#include <QPainter>
#include <QPolygonF>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

namespace {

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

    const double *xData() const { return xs.constData(); }
    const double *yData() const { return ys.constData(); }

private:
    const QVector<double> &xs;
    const QVector<double> &ys;
};

// Whole pixels, halves upward, as the library rounds for an aligning painter; kept in double
// so that far-off neighbours cannot overflow an int.
double aligned(double v)
{
    return std::floor(v + 0.5);
}

// Turns samples of ascending x into the points of the line, one pixel column at a time: the
// column's entry, its lowest and highest sample (in their order) and its exit. All of them
// lie on one vertical line, so the pixels covered are those of the full polyline.
class ColumnReducer
{
public:
    ColumnReducer(const double *xs, const double *ys, const QwtScaleMap &xMap,
                  const QwtScaleMap &yMap, QPolygonF &out)
        : xs(xs), ys(ys), xMap(xMap), yMap(yMap), out(out)
    {
    }

    void reduce(int first, int last)
    {
        int i = first;
        while (i <= last) {
            const double col = column(i);
            const int end = columnEnd(i, last, col);
            if (std::isfinite(col))
                reduceColumn(col, i, end);
            i = end;
        }
    }

private:
    double column(int i) const { return aligned(xMap.transform(xs[i])); }

    // One past the last sample in column col, starting from i. The columns of ascending x
    // are monotonic, so a galloping search finds the end of the run in about log(run) steps.
    int columnEnd(int i, int last, double col) const
    {
        int inside = i;
        int step = 1;
        while (inside + step <= last && column(inside + step) == col) {
            inside += step;
            step *= 2;
        }
        int lo = inside + 1;
        int hi = qMin(inside + step, last + 1);
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (column(mid) == col)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    void reduceColumn(double col, int begin, int end)
    {
        int entry = -1;
        int exit = -1;
        int lowAt = -1;
        int highAt = -1;
        for (int k = begin; k < end; ++k) {
            const double y = ys[k];
            // A non-finite reading has no place on screen; the line joins its neighbours.
            if (!std::isfinite(y))
                continue;
            if (entry < 0) {
                entry = lowAt = highAt = k;
            } else if (y < ys[lowAt]) {
                lowAt = k;
            } else if (y > ys[highAt]) {
                highAt = k;
            }
            exit = k;
        }
        if (entry < 0)
            return;
        append(col, entry);
        append(col, qMin(lowAt, highAt));
        append(col, qMax(lowAt, highAt));
        append(col, exit);
    }

    void append(double col, int k)
    {
        const QPointF p(col, aligned(yMap.transform(ys[k])));
        if (out.isEmpty() || out.last() != p)
            out += p;
    }

    const double *xs;
    const double *ys;
    const QwtScaleMap &xMap;
    const QwtScaleMap &yMap;
    QPolygonF &out;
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
    const auto *series = dynamic_cast<const VectorRefSeries *>(data());
    const bool plainLine = series && QwtPainter::roundingAlignment(painter)
        && !testCurveAttribute(Fitted) && brush().style() == Qt::NoBrush;
    if (!plainLine) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    // The samples on screen and the nearest one beyond each edge, whose segment crosses it;
    // the canvas reaches a little beyond the ends of the scale (its margins).
    const double xLeft = xMap.invTransform(canvasRect.left());
    const double xRight = xMap.invTransform(canvasRect.right());
    const double *xs = series->xData();
    const double *begin = xs + from;
    const double *end = xs + to + 1;
    const int first =
        qMax(from, int(std::lower_bound(begin, end, qMin(xLeft, xRight)) - xs) - 1);
    const int last = qMin(to, int(std::upper_bound(begin, end, qMax(xLeft, xRight)) - xs));

    QPolygonF line;
    line.reserve(qMin(last - first + 1, 4 * int(canvasRect.width()) + 8));
    ColumnReducer(xs, series->yData(), xMap, yMap, line).reduce(first, last);

    if (testPaintAttribute(ClipPolygons)) {
        const qreal pw = qMax(qreal(1.0), painter->pen().widthF());
        line = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), line, false);
    }
    QwtPainter::drawPolyline(painter, line);
}
