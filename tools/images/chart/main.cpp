// Draws the chart's images: the clear, reset (enabled and disabled), play and pause button
// faces (20 x 20) and the two hand cursors (32 x 32, hot spot at the centre).
#include "../savepng.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

const QColor darkBlue(72, 85, 117);
const QColor accent(236, 101, 56);
const QColor disabledGrey(204, 204, 204);

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawn(int size, const std::function<void(QPainter &)> &draw)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// A waste bin: lid with handle, body with two grooves.
void drawBin(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(3.5, 5.0), QPointF(16.5, 5.0));
    p.drawLine(QPointF(8.0, 5.0), QPointF(8.5, 2.8));
    p.drawLine(QPointF(8.5, 2.8), QPointF(11.5, 2.8));
    p.drawLine(QPointF(11.5, 2.8), QPointF(12.0, 5.0));
    QPainterPath body;
    body.moveTo(5.0, 7.0);
    body.lineTo(6.0, 17.2);
    body.lineTo(14.0, 17.2);
    body.lineTo(15.0, 7.0);
    p.drawPath(body);
    p.setPen(QPen(c, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (double x : {8.5, 11.5})
        p.drawLine(QPointF(x, 9.0), QPointF(x, 15.0));
}

// A circular arrow: the "back to automatic scaling" face.
void drawReset(QPainter &p, const QColor &c)
{
    const QRectF arc(3.5, 3.5, 13.0, 13.0);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(arc, 100 * 16, 290 * 16);
    // Arrow head at the start of the arc (angle 100 degrees), pointing along it.
    const double a = 100.0 * M_PI / 180.0;
    const QPointF tip(10.0 + 6.5 * std::cos(a), 10.0 - 6.5 * std::sin(a));
    QPainterPath head;
    head.moveTo(tip + QPointF(3.6, 0.0));
    head.lineTo(tip + QPointF(-1.2, -3.4));
    head.lineTo(tip + QPointF(-1.2, 3.4));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}

void drawDisc(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QRectF(1.0, 1.0, 18.0, 18.0));
}

void drawPlay(QPainter &p)
{
    drawDisc(p);
    QPainterPath triangle;
    triangle.moveTo(7.8, 5.8);
    triangle.lineTo(14.6, 10.0);
    triangle.lineTo(7.8, 14.2);
    triangle.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(triangle);
}

void drawPause(QPainter &p)
{
    drawDisc(p);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6.6, 6.0, 2.6, 8.0), 0.8, 0.8);
    p.drawRoundedRect(QRectF(10.8, 6.0, 2.6, 8.0), 0.8, 0.8);
}

// A hand seen from the palm side, open or closed round the line; `fill` colours it.
// Outline black on white fill so it reads on the white canvas and on the curve.
void drawHand(QPainter &p, const QColor &fill, bool grabbing)
{
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    const double fingerTop = grabbing ? 11.0 : 5.0;
    const double fingerLen = grabbing ? 6.0 : 12.0;
    const double xs[4] = {9.0, 13.0, 17.0, 21.0};
    const double tops[4] = {fingerTop + 2.0, fingerTop, fingerTop + 0.5, fingerTop + 3.0};
    for (int i = 0; i < 4; ++i)
        hand.addRoundedRect(QRectF(xs[i], tops[i], 3.6, fingerLen + (fingerTop - tops[i]) + 6.0),
                            1.8, 1.8);
    hand.addRoundedRect(QRectF(9.0, 14.0, 15.6, 12.0), 4.0, 4.0);
    // Thumb, pointing to the lower left.
    QPainterPath thumb;
    thumb.moveTo(10.0, 17.0);
    thumb.lineTo(6.0, 13.5);
    thumb.quadTo(3.8, 12.8, 4.6, 15.4);
    thumb.lineTo(9.8, 23.0);
    thumb.closeSubpath();
    hand = hand.united(thumb).simplified();

    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(hand);
    if (!grabbing) {
        p.setPen(QPen(Qt::black, 0.8));
        for (double x : {12.8, 16.8, 20.8})
            p.drawLine(QPointF(x, 12.0), QPointF(x, 16.0));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Plain raster painting without text: no application object or display needed.
    if (argc != 2) {
        QTextStream(stderr) << "usage: chart_images <output folder>\n";
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        QTextStream(stderr) << "cannot create " << dir.path() << '\n';
        return 1;
    }
    bool ok = true;
    ok &= savePng(drawn(20, [](QPainter &p) { drawBin(p, darkBlue); }), dir, "clean_button.png");
    ok &= savePng(drawn(20, [](QPainter &p) { drawReset(p, darkBlue); }), dir, "reset_button.png");
    // The reset button's disabled face.
    ok &= savePng(drawn(20, [](QPainter &p) { drawReset(p, disabledGrey); }), dir,
               "clean_button_disabled.png");
    ok &= savePng(drawn(20, drawPlay), dir, "play_button.png");
    ok &= savePng(drawn(20, drawPause), dir, "pause_button.png");
    ok &= savePng(drawn(32, [](QPainter &p) { drawHand(p, Qt::white, false); }), dir, "hand.png");
    // Over the read-out line: a closed hand in the line's active colour.
    ok &= savePng(drawn(32, [](QPainter &p) { drawHand(p, accent, true); }), dir, "hand_1.png");
    return ok ? 0 : 1;
}
