#include "marker.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <qwt_painter.h>

#include <cmath>

Marker::Marker() : QwtPlotMarker(QString()) {}

Marker::~Marker() = default;

namespace {

QFont labelFont()
{
    QFont font;
    font.setPointSize(9);
    return font;
}

} // namespace

QRect Marker::labelRect(double x, double y, const QRectF &canvasRect) const
{
    const QFontMetrics metrics(labelFont());
    // The widest of the four lines decides whether the label fits beside the line.
    const int w = metrics.boundingRect(QRect(), Qt::AlignLeft, labelText).width();
    const int h = 4 * metrics.height();
    const int gap = labelOffset / 2;
    const double roomRight = canvasRect.right() - (x + gap);
    const double roomLeft = x - gap - canvasRect.left();
    const int left = roomRight >= w || roomRight >= roomLeft ? int(x + gap) : int(x - gap) - w;
    return QRect(left, int(y - h / 2), w, h);
}

void Marker::drawLines(QPainter *painter, const QRectF &canvasRect, const QPointF &pos) const
{
    if (lineStyle() == NoLine)
        return;

    double x = pos.x();
    double y = pos.y();
    if (QwtPainter::isAligning(painter)) {
        x = std::floor(x + 0.5);
        y = std::floor(y + 0.5);
    }
    // A line panned or zoomed off the canvas takes its label with it: the label beside it
    // would otherwise show at the canvas's edge with no line to read it from.
    if (x < canvasRect.left() || x > canvasRect.right())
        return;

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->save();
    const QColor c = (hovered || dragging) ? activeColor : normalColor;
    painter->setBrush(QBrush(c));
    painter->setPen(c);
    QwtPainter::drawLine(painter, x, canvasRect.top(), x, canvasRect.bottom() - 1);
    painter->setFont(labelFont());
    painter->drawText(labelRect(x, y, canvasRect), Qt::AlignLeft | Qt::TextDontClip, labelText);
    painter->restore();
}
