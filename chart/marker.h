#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <qwt_plot_marker.h>

// The chart's vertical read-out line. It draws its own line and, beside it, a four-line label
// with the reading of the sample under it; the colour shows whether it is hovered or held.
class Marker : public QwtPlotMarker
{
public:
    Marker();
    ~Marker() override;

    bool isDragging() const { return dragging; }
    bool isHovered() const { return hovered; }
    const QString &label() const { return labelText; }

    // None of these repaints: the caller replots.
    void setHovered(bool on) { hovered = on; }
    void setDragging(bool on) { dragging = on; }
    void setLabelText(const QString &text) { labelText = text; }

    // Where the label goes for the line at canvas pixel x, centred on y: right of the line, or
    // left of it where the canvas has no room on the right.
    QRect labelRect(double x, double y, const QRectF &canvasRect) const;

protected:
    void drawLines(QPainter *painter, const QRectF &canvasRect, const QPointF &pos) const override;

private:
    QColor activeColor{236, 101, 56};
    QColor normalColor{72, 85, 117};
    QString labelText;
    bool hovered = false;
    bool dragging = false;
    int labelOffset = 20;
};
