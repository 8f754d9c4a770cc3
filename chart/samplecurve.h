#pragma once

#include <QVector>
#include <qwt_plot_curve.h>

// A line curve for long series whose x values ascend (the chart's sample indices).
//
// A plain curve strokes every sample, so with tens of thousands of samples one paint costs
// several milliseconds, and the chart repaints on every sample and every mouse move. Within one
// pixel column of the canvas only the entry point, the lowest and highest point and the exit
// point decide which pixels the line covers, so only those are drawn, and only for the
// samples on screen (plus one neighbour each side). The series itself keeps every sample.
class SampleCurve : public QwtPlotCurve
{
public:
    SampleCurve();

    // Shows xs and ys in place, without a copy: call again after each change of the
    // vectors. Both must outlive the curve or be replaced before they go.
    void showSamples(const QVector<double> &xs, const QVector<double> &ys);

protected:
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, int from, int to) const override;
};
