#include "marker.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <qwt_painter.h>

#include <cmath>

Marker::Marker() : QwtPlotMarker(QString()) {}

Marker::~Marker() = default;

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

    QFont font;
    font.setPointSize(9);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics(font);
    // Half the one-line width of all four lines: wide enough for the longest of them.
    const int w = metrics.horizontalAdvance(labelText) / 2;
    const int h = 4 * metrics.height();

    painter->save();
    const QColor c = (hovered || dragging) ? activeColor : normalColor;
    painter->setBrush(QBrush(c));
    painter->setPen(c);
    QwtPainter::drawLine(painter, x, canvasRect.top(), x, canvasRect.bottom() - 1);
    painter->setFont(font);
    painter->drawText(QRect(int(x + labelOffset / 2), int(y - h / 2), w, h), Qt::AlignLeft,
                      labelText);
    painter->restore();
}
