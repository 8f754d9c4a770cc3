// Draws the images of the main window and the dialogs: the four action-bar buttons with their
// pressed, checked and disabled faces (32 x 23; the disabled save face 33 x 23), the tab
// button faces (96 x 28), the combo arrows (11 x 6 and 10 x 6) and the title bar's close
// cross (11 x 11). Line art is white on a transparent ground, as it sits on the dark action
// bar; pressed and checked faces use the accent orange.
#include "../savepng.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <functional>

namespace {

const QColor white(255, 255, 255);
const QColor darkBlue(72, 85, 117);
const QColor lightBlue(98, 113, 137);
const QColor orangeTop(242, 148, 56);
const QColor orangeBottom(236, 101, 25);
// Line colour of the two downBan faces, duller than the white used when the button is enabled.
const QColor banned(140, 148, 168);
const QColor red(222, 60, 50);
const QColor green(58, 178, 84);

using Draw = std::function<void(QPainter &, const QRectF &)>;

QImage drawn(int width, int height, const Draw &draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, width, height));
    return image;
}

QPen linePen(const QColor &c, qreal width = 1.6)
{
    // Round caps reach half the pen width past each end point, 0.8 px at the default 1.6, so
    // shapes need that much room to the image edge.
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The rounded plate behind a pressed or checked action button.
void drawPlate(QPainter &p, const QRectF &r)
{
    // Callers draw the plate first and the icon over it. The gradient brush stays set on the
    // painter afterwards, so an icon drawn as a path must choose its own brush.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, orangeTop);
    g.setColorAt(1, orangeBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // On a 32 x 23 face the plate covers x 3 to 29 and y 0.5 to 22.5.
    p.drawRoundedRect(r.adjusted(3, 0.5, -3, -0.5), 4, 4);
}

// An arrow down into an open tray, centred in the 32 x 23 face.
void drawDownload(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c));
    // drawPath() also fills open paths, as if they were closed. Without this the brush left by
    // drawPlate() would fill the arrow head and the tray.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(16, 4), QPointF(16, 14));
    QPainterPath head;
    head.moveTo(12, 10.5);
    head.lineTo(16, 14.5);
    head.lineTo(20, 10.5);
    p.drawPath(head);
    // Left unclosed so that no line is stroked across the top of the tray.
    QPainterPath tray;
    tray.moveTo(9.5, 13.5);
    tray.lineTo(9.5, 18.5);
    tray.lineTo(22.5, 18.5);
    tray.lineTo(22.5, 13.5);
    p.drawPath(tray);
}

// A floppy disk: outline with a cut corner, shutter and label.
void drawSave(QPainter &p, const QColor &c, qreal dx = 0)
{
    // `dx` moves the whole drawing sideways. The body spans 9.5 to 22.5, centred on 16 in a 32 px
    // face; the 33 px face passes 0.5 to centre it on 16.5.
    p.setPen(linePen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(dx + 9.5, 3.5);
    body.lineTo(dx + 20.0, 3.5);
    body.lineTo(dx + 22.5, 6.0);
    body.lineTo(dx + 22.5, 19.5);
    body.lineTo(dx + 9.5, 19.5);
    body.closeSubpath();
    p.drawPath(body);
    // The shutter's top edge and the label's bottom edge lie on the outline, so they merge with
    // it.
    p.drawRect(QRectF(dx + 12.5, 3.5, 6.0, 4.0));
    p.drawRect(QRectF(dx + 12.0, 12.5, 8.0, 7.0));
}

// Three bars.
void drawMenu(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    for (qreal y : {6.5, 11.5, 16.5})
        p.drawLine(QPointF(10, y), QPointF(22, y));
}

// A round mark of the given fill, 17 px across, centred.
void drawRoundMark(QPainter &p, const QColor &fill)
{
    // The gradient starts up and left of the disc's centre (16, 11.5), which gives a highlight
    // there. The far rim is about 11.9 px away, beyond the radius of 11, and simply keeps the
    // plain fill colour.
    QRadialGradient g(QPointF(14.5, 8.5), 11);
    g.setColorAt(0, fill.lighter(135));
    g.setColorAt(1, fill);
    // The rim is stroked half outside the ellipse, so the mark really reaches 18.2 px across.
    p.setPen(QPen(white, 1.2));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 11.5), 8.5, 8.5);
}

void drawCross(QPainter &p, const QPointF &centre, qreal half, const QColor &c, qreal width)
{
    // `half` is measured along each axis, not along the stroke: 3.4 round (16, 11.5) runs from
    // (12.6, 8.1) to (19.4, 14.9).
    p.setPen(linePen(c, width));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void drawTick(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.9));
    // Clears the gradient brush that drawRoundMark() leaves behind, which would otherwise fill the
    // angle of the tick.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(12.0, 11.8);
    tick.lineTo(15.0, 14.8);
    tick.lineTo(20.2, 8.6);
    p.drawPath(tick);
}

// A tab face: a rounded bar with a fine light edge.
void drawTabFace(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(g);
    // The half-pixel inset puts the 1 px edge exactly on the outermost pixels, instead of half of
    // it being cut off.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void drawChevron(QPainter &p, const QRectF &r, bool down)
{
    p.setPen(linePen(darkBlue, 1.5));
    p.setBrush(Qt::NoBrush);
    // Only the width adapts, placing the point at 5.5 for the 11 px arrow and 5 for the 10 px one.
    // The y values are fixed for a height of 6.
    const qreal w = r.width();
    QPainterPath path;
    if (down) {
        path.moveTo(1.0, 1.0);
        path.lineTo(w / 2, 5.0);
        path.lineTo(w - 1.0, 1.0);
    } else {
        path.moveTo(1.0, 5.0);
        path.lineTo(w / 2, 1.0);
        path.lineTo(w - 1.0, 5.0);
    }
    p.drawPath(path);
}

} // namespace

int main(int argc, char *argv[])
{
    // Built before the argument count is checked, since it removes the options Qt itself
    // understands, such as -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: shell_images <output folder>\n";
        return 2;
    }
    // The folder must already exist. Nothing here creates it, and saving into a missing one fails.
    const QDir dir(QString::fromLocal8Bit(argv[1]));

    struct Picture
    {
        const char *name;
        int width;
        int height;
        Draw draw;
    };
    // One row per image file; the size given here is also the rectangle handed to `draw`. Within a
    // row the calls paint in order, so backgrounds come before line art.
    const Picture pictures[] = {
        {"download_button.png", 32, 23, [](QPainter &p, const QRectF &) { drawDownload(p, white); }},
        {"download_button_down.png", 32, 23,
         [](QPainter &p, const QRectF &r) { drawPlate(p, r); drawDownload(p, white); }},
        {"download_button_checked.png", 32, 23,
         [](QPainter &p, const QRectF &r) {
             drawPlate(p, r);
             drawDownload(p, white);
             // drawDownload() leaves its pen on and its brush off, so both are set again for a
             // solid dot. The dot is what tells the checked face from the pressed one.
             p.setPen(Qt::NoPen);
             p.setBrush(white);
             p.drawEllipse(QPointF(25.5, 4.5), 2.0, 2.0);
         }},
        {"save_button.png", 32, 23, [](QPainter &p, const QRectF &) { drawSave(p, white); }},
        {"save_button_down.png", 32, 23,
         [](QPainter &p, const QRectF &r) { drawPlate(p, r); drawSave(p, white); }},
        {"save_button_downBan.png", 33, 23, [](QPainter &p, const QRectF &) { drawSave(p, banned, 0.5); }},
        {"connect_button_unconnected.png", 32, 23,
         [](QPainter &p, const QRectF &) {
             // The cross uses the same centre as the mark, (16, 11.5); moving one means moving the
             // other.
             drawRoundMark(p, red);
             drawCross(p, QPointF(16, 11.5), 3.4, white, 1.9);
         }},
        {"connect_button_connected.png", 32, 23,
         [](QPainter &p, const QRectF &) {
             drawRoundMark(p, green);
             drawTick(p, white);
         }},
        {"connect_button_down.png", 32, 23,
         [](QPainter &p, const QRectF &) {
             drawRoundMark(p, orangeBottom);
             // Drops the white rim pen, which would widen the 5 px dot.
             p.setPen(Qt::NoPen);
             p.setBrush(white);
             p.drawEllipse(QPointF(16, 11.5), 2.5, 2.5);
         }},
        {"menu_button.png", 32, 23, [](QPainter &p, const QRectF &) { drawMenu(p, white); }},
        {"menu_button_down.png", 32, 23,
         [](QPainter &p, const QRectF &r) { drawPlate(p, r); drawMenu(p, white); }},
        {"menu_button_downBan.png", 32, 23, [](QPainter &p, const QRectF &) { drawMenu(p, banned); }},
        {"dev_button.png", 96, 28,
         [](QPainter &p, const QRectF &r) { drawTabFace(p, r, lightBlue.lighter(112), lightBlue); }},
        {"dev_button_down.png", 96, 28,
         [](QPainter &p, const QRectF &r) { drawTabFace(p, r, orangeTop, orangeBottom); }},
        {"arrow_down.png", 11, 6, [](QPainter &p, const QRectF &r) { drawChevron(p, r, true); }},
        {"arrow_up.png", 10, 6, [](QPainter &p, const QRectF &r) { drawChevron(p, r, false); }},
        {"close_button.png", 11, 11,
         [](QPainter &p, const QRectF &) { drawCross(p, QPointF(5.5, 5.5), 4.0, white, 1.5); }},
    };

    bool ok = true;
    // savePng() stands left of `&&`, so it runs even after an earlier failure. One bad file still
    // turns the exit code to 1, but the remaining pictures are attempted.
    for (const Picture &picture : pictures)
        ok = savePng(drawn(picture.width, picture.height, picture.draw), dir, QString::fromLatin1(picture.name)) && ok;
    return ok ? 0 : 1;
}
