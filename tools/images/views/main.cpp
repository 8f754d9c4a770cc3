// Draws the 16 x 16 pass, warn and not-pass marks that the record views show beside a reading.
// Each mark differs in shape as well as colour (tick in a circle, "!" in a triangle, cross in
// a circle) so it reads on the white and light-grey rows without relying on colour alone.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <functional>

namespace {

constexpr int Size = 16;
constexpr int Scale = 8; // drawn large, then scaled down smoothly

bool writeMark(const QString &path, const std::function<void(QPainter &)> &draw)
{
    QImage large(Size * Scale, Size * Scale, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    {
        QPainter painter(&large);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(Scale, Scale);
        draw(painter);
    }
    const QImage mark = large.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return mark.save(path, "PNG");
}

QPen strokePen(qreal width)
{
    QPen pen(Qt::white, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawPass(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 160, 70));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(strokePen(2.2));
    QPainterPath tick;
    tick.moveTo(4.2, 8.3);
    tick.lineTo(6.9, 11.0);
    tick.lineTo(11.9, 5.2);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void drawWarn(QPainter &p)
{
    QPainterPath triangle;
    triangle.moveTo(8, 0.8);
    triangle.lineTo(15.4, 14.6);
    triangle.lineTo(0.6, 14.6);
    triangle.closeSubpath();
    QPen edge(QColor(205, 140, 0), 1.0);
    edge.setJoinStyle(Qt::RoundJoin);
    p.setPen(edge);
    p.setBrush(QColor(245, 180, 20));
    p.drawPath(triangle);
    QPen mark(QColor(60, 45, 20), 1.9);
    mark.setCapStyle(Qt::RoundCap);
    p.setPen(mark);
    p.drawLine(QPointF(8, 5.6), QPointF(8, 9.6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 45, 20));
    p.drawEllipse(QPointF(8, 12.3), 1.05, 1.05);
}

void drawNotPass(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 40, 40));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(strokePen(2.2));
    p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: draw_view_marks <output folder>\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = writeMark(dir.filePath(QStringLiteral("pass.png")), drawPass);
    ok = writeMark(dir.filePath(QStringLiteral("warn.png")), drawWarn) && ok;
    ok = writeMark(dir.filePath(QStringLiteral("not_pass.png")), drawNotPass) && ok;
    if (!ok)
        err << "could not write the marks into " << dir.path() << "\n";
    return ok ? 0 : 1;
}
