// Pointer interaction on the chart's canvas: clicking, dragging the read-out line, panning,
// hovering, the wheel zoom, and the nearest-sample rule behind the read-out. Mouse events go
// through the window system layer (QTEST_QPA_MOUSE_HANDLING), so moves carry the buttons held
// and a drag stays with the canvas beyond its edges, as with a real mouse.

#include "chartfixture.h"

using Axis = QwtPlot::Axis;

namespace {

// A run of 20 samples at -30, -29, ... on automatic axes (x 0..19).
void fill(ChartFixture &chart)
{
    // Sample i gets the value -30 + i, so the run ends at -11 and the height y = -20 used by the
    // tests lies inside the range of the data.
    for (int i = 0; i < 20; ++i)
        chart.add(-30.0 + i);
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. The tests
// that need a chart build a fresh ChartFixture, so no pan, zoom or line position carries over from
// one row to the next. A QFETCH name must match its column's name and type.
class TestChartPointer : public QObject
{
    Q_OBJECT

private slots:
    void nearestIndex_data();
    void nearestIndex();

    void pressMoveRelease_data();
    void pressMoveRelease();
    void hoverHighlightsLine();

    void wheelZoom_data();
    void wheelZoom();
    void wheelZoomStopsAutomaticScaling();
};

void TestChartPointer::nearestIndex_data()
{
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("index");
    const QVector<double> five{0, 1, 2, 3, 4};
    // An empty run expects 0 rather than -1, so the index alone does not tell a caller whether
    // there is a sample to read.
    QTest::newRow("no samples") << QVector<double>{} << 3.0 << 0;
    QTest::newRow("one sample") << QVector<double>{0} << 3.0 << 0;
    QTest::newRow("below half") << five << 2.49 << 2;
    // Together with the row above this pins the tie: 2.49 goes to sample 2, exactly 2.5 to the
    // later sample 3.
    QTest::newRow("half goes up") << five << 2.5 << 3;
    QTest::newRow("first") << five << 0.2 << 0;
    QTest::newRow("last") << five << 4.0 << 4;
    QTest::newRow("left of the run") << five << -7.0 << 0;
    QTest::newRow("right of the run") << five << 9.6 << 4;
    // 1e300 fits no integer type, so the position has to be limited to the run before it is
    // converted to an index.
    QTest::newRow("far outside") << five << 1e300 << 4;
}

void TestChartPointer::nearestIndex()
{
    QFETCH(QVector<double>, xs);
    QFETCH(double, x);
    QFETCH(int, index);
    // The leading :: is needed: inside the class the plain name finds the test slot, which takes
    // no arguments.
    QCOMPARE(::nearestIndex(xs, x), index);
}

void TestChartPointer::pressMoveRelease_data()
{
    // Positions in axis units of x (the line starts at 1); pixels beyond the canvas allowed.
    QTest::addColumn<int>("buttonCode"); // Qt::MouseButton
    QTest::addColumn<double>("pressX");
    QTest::addColumn<QVector<double>>("moves");
    QTest::addColumn<double>("lineX");      // where the line ends up
    QTest::addColumn<bool>("axesChanged"); // reset button enabled afterwards
    QTest::newRow("click places the line")
        << int(Qt::LeftButton) << 10.0 << QVector<double>{} << 10.0 << false;
    QTest::newRow("drag moves the line, no pan")
        << int(Qt::LeftButton) << 1.0 << QVector<double>{3.0, 5.0} << 5.0 << false;
    // The press is half a unit beside the line, yet the line must end at 7 and not at 6.5: it goes
    // to the pointer and does not keep the offset of the grab.
    QTest::newRow("grab within 20 pixels") << int(Qt::LeftButton) << 1.5 << QVector<double>{7.0}
                                           << 7.0 << false;
    QTest::newRow("drag past the last sample")
        << int(Qt::LeftButton) << 1.0 << QVector<double>{12.0, 30.0} << 19.0 << false;
    QTest::newRow("drag left of the first")
        << int(Qt::LeftButton) << 1.0 << QVector<double>{-4.0} << 0.0 << false;
    // The press is 9 units from the line, out of grabbing reach, so the same left-button drag
    // moves the axes and the line keeps its x of 1.
    QTest::newRow("pan leaves the line")
        << int(Qt::LeftButton) << 10.0 << QVector<double>{12.0, 14.0} << 1.0 << true;
    // Without any move, a right click must both place the line and leave the reset button enabled,
    // so the check for an unchanged x axis is skipped for this row.
    QTest::newRow("right click places the line")
        << int(Qt::RightButton) << 10.0 << QVector<double>{} << 10.0 << true;
}

void TestChartPointer::pressMoveRelease()
{
    QFETCH(int, buttonCode);
    const auto button = Qt::MouseButton(buttonCode);
    QFETCH(double, pressX);
    QFETCH(QVector<double>, moves);
    QFETCH(double, lineX);
    QFETCH(bool, axesChanged);
    ChartFixture chart;
    fill(chart);
    const double y = -20.0;
    // Measured before the press, because a pan or a right click may change the axes; the grab
    // distance and the tolerance below both refer to the scale at the press.
    const double units = chart.unitsPerPixel(Axis::xBottom);

    QTest::mousePress(chart.canvas, button, {}, chart.at(pressX, y));
    // Starts at the press position, so that a row without moves releases where it pressed.
    QPoint last = chart.at(pressX, y);
    for (double x : moves) {
        last = chart.at(x, y);
        QTest::mouseMove(chart.canvas, last);
        // Works out from the press position whether the row grabbed the line. For the press at 1.5
        // the distance is 0.5 units, which counts as a grab only while a unit is narrower than 40
        // pixels; on a wider canvas this check would be skipped.
        if (std::abs(pressX - 1.0) < 20 * units && button == Qt::LeftButton) // holding the line
            QVERIFY(chart.marker->isDragging());
    }
    QTest::mouseRelease(chart.canvas, button, {}, last);

    QVERIFY(!chart.marker->isDragging());
    QVERIFY2(std::abs(chart.marker->xValue() - lineX) <= units,
             qPrintable(QString::number(chart.marker->xValue())));
    // The label reads the sample under the line.
    const int index = qRound(chart.marker->xValue());
    // Sample i lies at x = i, so a line at 5 must read "Power: -25.000dBm". What follows the line
    // break in the label is not checked here.
    QVERIFY(chart.marker->label().startsWith(
        QStringLiteral("Power: %1dBm\n").arg(-30.0 + index, 0, 'f', 3)));
    QCOMPARE(chart.button("resetBtn")->isEnabled(), axesChanged);
    if (!axesChanged) {
        QCOMPARE(chart.lower(Axis::xBottom), 0.0);
        QCOMPARE(chart.upper(Axis::xBottom), 19.0);
    }
}

void TestChartPointer::hoverHighlightsLine()
{
    ChartFixture chart;
    fill(chart);
    const QImage openHand = QPixmap(QStringLiteral(":/img/hand.png")).toImage();
    const QImage onLine = QPixmap(QStringLiteral(":/img/hand_1.png")).toImage();
    // Two null images compare equal, so without this check missing resources could let the cursor
    // comparisons pass.
    QVERIFY(!openHand.isNull() && !onLine.isNull());
    QCOMPARE(chart.canvas->cursor().pixmap().toImage(), openHand);

    // The offsets are in pixels, 15 inside and 25 outside the 20 pixel reach, so the test does not
    // depend on the width of the canvas.
    QTest::mouseMove(chart.canvas, chart.at(1.0, -20.0) + QPoint(15, 0));
    QVERIFY(chart.marker->isHovered());
    QCOMPARE(chart.canvas->cursor().pixmap().toImage(), onLine);

    QTest::mouseMove(chart.canvas, chart.at(1.0, -20.0) + QPoint(25, 0));
    QVERIFY(!chart.marker->isHovered());
    QCOMPARE(chart.canvas->cursor().pixmap().toImage(), openHand);
    QCOMPARE(chart.marker->xValue(), 1.0); // hovering never moves the line
}

void TestChartPointer::wheelZoom_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPointF>("xRange"); // before: lower, upper
    QTest::addColumn<QPointF>("yRange");
    QTest::addColumn<QPointF>("pointer"); // axis values under the pointer
    QTest::addColumn<QPointF>("xAfter");
    QTest::addColumn<QPointF>("yAfter");
    const QPointF x100(0, 100), yMid(-60, -20), at(50, -40);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

    // One notch in keeps 0.4 of the distance from the pointer to each edge: 50 becomes 20, giving
    // 30..70. One notch out multiplies by 2.5: 50 becomes 125, giving -75..175.
    QTest::newRow("ctrl notch in on x") << 120 << ctrl << x100 << yMid << at << QPointF(30, 70)
                                        << yMid;
    QTest::newRow("ctrl notch out on x") << -120 << ctrl << x100 << yMid << at
                                         << QPointF(-75, 175) << yMid;
    // The range is already only 0.8 wide; a refused step leaves it exactly as it was.
    QTest::newRow("ctrl zoom-in refused below 1")
        << 120 << ctrl << QPointF(10, 10.8) << yMid << QPointF(10.4, -40) << QPointF(10, 10.8)
        << yMid;
    QTest::newRow("notch in on y") << 120 << none << x100 << yMid << at << x100
                                   << QPointF(-48, -32);
    QTest::newRow("notch out on y") << -120 << none << x100 << yMid << at << x100
                                    << QPointF(-90, 10);
    // A full step would give -40 - 50 * 2.5 = -165 at the lower edge. The step is dropped as a
    // whole, not cut off at -100.
    QTest::newRow("step past -100 refused") << -120 << none << x100 << QPointF(-90, 10) << at
                                            << x100 << QPointF(-90, 10);
    // Both edges go from 20 to 16 away from the pointer, a factor of 0.8, so a double notch in one
    // event narrows the range less than a single notch does.
    QTest::newRow("two notches still zoom in") << 240 << none << x100 << yMid << at << x100
                                               << QPointF(-56, -24);
    QTest::newRow("y zoom-in refused below 0.1")
        << 120 << none << x100 << QPointF(-40.05, -40) << QPointF(50, -40.02) << x100
        << QPointF(-40.05, -40);
    QTest::newRow("shift zooms y") << 120 << Qt::KeyboardModifiers(Qt::ShiftModifier) << x100
                                   << yMid << at << x100 << QPointF(-48, -32);
    // Ctrl selects the x axis only when Shift is not held with it.
    QTest::newRow("ctrl+shift zooms y")
        << 120 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << x100 << yMid
        << at << x100 << QPointF(-48, -32);
    QTest::newRow("less than a notch") << 119 << none << x100 << yMid << at << x100 << yMid;
    QTest::newRow("less than a notch back") << -60 << ctrl << x100 << yMid << at << x100
                                            << yMid;
}

void TestChartPointer::wheelZoom()
{
    QFETCH(int, delta);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPointF, xRange);
    QFETCH(QPointF, yRange);
    QFETCH(QPointF, pointer);
    QFETCH(QPointF, xAfter);
    QFETCH(QPointF, yAfter);
    ChartFixture chart;
    chart.plot->setAxisScale(Axis::xBottom, xRange.x(), xRange.y());
    chart.plot->setAxisScale(Axis::yLeft, yRange.x(), yRange.y());
    // Qwt applies the scales set above when it replots, so this comes before measuring pixels and
    // placing the pointer.
    chart.plot->replot();
    // The pointer sits on a whole pixel: allow the error of half a pixel, scaled by the zoom.
    const double xTolerance = 1.5 * chart.unitsPerPixel(Axis::xBottom);
    // Both tolerances use the scale before the wheel step. Zooming out by 2.5, a pointer half a
    // pixel off shifts an edge by 0.5 * (2.5 - 1) = 0.75 pixels, well within the 1.5 allowed.
    const double yTolerance = 1.5 * chart.unitsPerPixel(Axis::yLeft);

    chart.wheel(chart.at(pointer.x(), pointer.y()), delta, modifiers);

    QVERIFY2(std::abs(chart.lower(Axis::xBottom) - xAfter.x()) <= xTolerance
                 && std::abs(chart.upper(Axis::xBottom) - xAfter.y()) <= xTolerance,
             qPrintable(QStringLiteral("x %1..%2").arg(chart.lower(Axis::xBottom))
                            .arg(chart.upper(Axis::xBottom))));
    QVERIFY2(std::abs(chart.lower(Axis::yLeft) - yAfter.x()) <= yTolerance
                 && std::abs(chart.upper(Axis::yLeft) - yAfter.y()) <= yTolerance,
             qPrintable(QStringLiteral("y %1..%2").arg(chart.lower(Axis::yLeft))
                            .arg(chart.upper(Axis::yLeft))));
    // Refused and too small steps expect equal ranges before and after, so for them the reset
    // button must stay disabled.
    const bool changed = xAfter != xRange || yAfter != yRange;
    QCOMPARE(chart.button("resetBtn")->isEnabled(), changed);
}

void TestChartPointer::wheelZoomStopsAutomaticScaling()
{
    ChartFixture chart;
    fill(chart);
    chart.wheel(chart.at(10.0, -20.0), 120, Qt::NoModifier);
    // Read after the wheel step, since the zoomed range is what the next sample must leave alone.
    const double yLow = chart.lower(Axis::yLeft);
    const double yHigh = chart.upper(Axis::yLeft);
    // 50 is far above the run's highest value of -11 and its x is 20, so automatic scaling would
    // have to widen both axes. The x axis must stay at 19 too, although the wheel zoomed only y.
    chart.add(50.0);
    QCOMPARE(chart.lower(Axis::yLeft), yLow);
    QCOMPARE(chart.upper(Axis::yLeft), yHigh);
    QCOMPARE(chart.upper(Axis::xBottom), 19.0);
}

QTEST_MAIN(TestChartPointer)
#include "test_chartpointer.moc"
