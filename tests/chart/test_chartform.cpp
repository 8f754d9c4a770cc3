// The chart form: automatic scaling, samples and labels, the marker's read-out, the buttons
// and their signals, frame ownership and the report.

#include "chartfixture.h"

#include <QDir>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

using Axis = QwtPlot::Axis;

// What of the read-out marker a grab of the canvas shows.
enum class MarkerShows { LabelRight, LabelLeft, Nothing };
// Lets QVariant hold the enum, which addColumn and QFETCH need for the "shows" column.
Q_DECLARE_METATYPE(MarkerShows)

class TestChartForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot with a _data twin once for each row of that table; the twin itself is no
    // test. Every test builds its own ChartFixture, so no samples or zoom pass from one to the
    // next.
    void firstSampleScalesAxes_data();
    void firstSampleScalesAxes();
    void shortRunShowsWholeIndices_data();
    void shortRunShowsWholeIndices();
    void userZoomFreezesAutomaticRange();
    void resetWithOneSampleShowsWholeIndices();
    void clearReturnsToInitialRange();

    void labelsShowNewestSample();
    void markerReadsSampleUnderIt();
    void markerLabelText();
    void markerLabelStaysOnCanvas_data();
    void markerLabelStaysOnCanvas();

    void playAndClearSignals_data();
    void playAndClearSignals();
    void clearAsksOnlyWithSamples();
    void uncheckPlayAndEnable();

    void frameOutlivesOwnerWhileSent_data();
    void frameOutlivesOwnerWhileSent();
    void unsentFrameIsReplaced();

    void exportReport_data();
    void exportReport();
};

// The expected ends fit a running low that starts at 0 and a running high that starts at -80, so
// that a first sample between them becomes both ends: -30 gives -30..-30, span 0, and the least
// margin of 0.1 applies.
void TestChartForm::firstSampleScalesAxes_data()
{
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("yLow");
    QTest::addColumn<double>("yHigh");
    // Range starts at -80..0; margin is a tenth of the span, at least 0.1.
    QTest::newRow("-30 replaces both ends") << -30.0 << -30.1 << -29.9;
    // Low min(0, -90) = -90, high max(-80, -90) = -80: span 10, margin 1, hence -91..-79.
    QTest::newRow("-90 below the floor of the range") << -90.0 << -91.0 << -79.0;
    // Low min(0, 5) = 0, high 5: span 5, margin 0.5.
    QTest::newRow("+5 above the top") << 5.0 << -0.5 << 5.5;
    // The cap comes before the margin: -100..-80 has span 20 and margin 2, so the axis itself may
    // pass -100.
    QTest::newRow("-120 capped at -100") << -120.0 << -102.0 << -78.0;
    // Capped to 100, the range is 0..100 and the margin 10.
    QTest::newRow("130 capped at 100") << 130.0 << -10.0 << 110.0;
}

// The x axis is checked in every row too: one sample at index 0 gives 0..2 in steps of 1, whatever
// its power.
void TestChartForm::firstSampleScalesAxes()
{
    QFETCH(double, power);
    QFETCH(double, yLow);
    QFETCH(double, yHigh);
    ChartFixture chart;
    chart.add(power);
    QCOMPARE(chart.lower(Axis::yLeft), yLow);
    QCOMPARE(chart.upper(Axis::yLeft), yHigh);
    QCOMPARE(chart.lower(Axis::xBottom), 0.0);
    QCOMPARE(chart.upper(Axis::xBottom), 2.0);
    QCOMPARE(chart.plot->axisStepSize(Axis::xBottom), 1.0);
}

// Below ten samples the axis ends at count + 1 with a fixed step of 1, so ticks fall on whole
// indices. From ten on it ends at the last index, count - 1, and the step is left to the plot.
void TestChartForm::shortRunShowsWholeIndices_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("xHigh");
    QTest::addColumn<double>("step"); // 0: chosen by the plot
    QTest::newRow("9 samples: room for the next") << 9 << 10.0 << 1.0;
    QTest::newRow("10 samples: first to last index") << 10 << 9.0 << 0.0;
    QTest::newRow("40 samples follow the newest") << 40 << 39.0 << 0.0;
}

void TestChartForm::shortRunShowsWholeIndices()
{
    QFETCH(int, samples);
    QFETCH(double, xHigh);
    QFETCH(double, step);
    ChartFixture chart;
    // Powers cycle through -40, -39 and -38; only their number matters here.
    for (int i = 0; i < samples; ++i)
        chart.add(-40.0 + i % 3);
    QCOMPARE(chart.lower(Axis::xBottom), 0.0);
    QCOMPARE(chart.upper(Axis::xBottom), xHigh);
    QCOMPARE(chart.plot->axisStepSize(Axis::xBottom), step);
}

// Follows the switch from automatic scaling to the user's zoom and back. Samples added while
// zoomed must move neither the visible axes nor the running range that a later reset starts from.
void TestChartForm::userZoomFreezesAutomaticRange()
{
    ChartFixture chart;
    chart.add(-30.0);
    QPushButton *reset = chart.button("resetBtn");
    QVERIFY(!reset->isEnabled());

    // A right-button rubber band counts as the user's zoom.
    const QPoint from = chart.at(0.5, -29.95);
    // The drag starts inside the visible -30.1..-29.9 and spans 40 by 30 pixels, a real rectangle
    // rather than a click.
    QTest::mousePress(chart.canvas, Qt::RightButton, {}, from);
    QTest::mouseRelease(chart.canvas, Qt::RightButton, {}, from + QPoint(40, 30));
    QVERIFY(reset->isEnabled());
    const double yLow = chart.lower(Axis::yLeft);
    const double yHigh = chart.upper(Axis::yLeft);

    // If -90 were taken in, the range after the reset would be -90..-10 with margin 8, and the low
    // end -98 instead of -32.
    chart.add(-90.0); // not taken into the running range
    chart.add(-10.0);
    QCOMPARE(chart.lower(Axis::yLeft), yLow);
    QCOMPARE(chart.upper(Axis::yLeft), yHigh);

    // Reset: the running range (-30) widened by the newest sample only.
    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(!reset->isEnabled());
    // Range -30..-10, where -10 is the newest sample: span 20, margin 2, hence -32..-8.
    QCOMPARE(chart.lower(Axis::yLeft), -32.0);
    QCOMPARE(chart.upper(Axis::yLeft), -8.0);

    chart.add(-50.0); // automatic again
    // The range grows to -50..-10: span 40, margin 4, low end -54.
    QCOMPARE(chart.lower(Axis::yLeft), -54.0);
}

void TestChartForm::resetWithOneSampleShowsWholeIndices()
{
    ChartFixture chart;
    chart.add(-30.0);
    // A wheel delta of 120 is one notch of a common mouse wheel; with Ctrl it zooms, which enables
    // the reset button as the rubber band does.
    chart.wheel(chart.at(1.0, -30.0), 120, Qt::ControlModifier);
    QVERIFY(chart.button("resetBtn")->isEnabled());

    QTest::mouseClick(chart.button("resetBtn"), Qt::LeftButton);
    // Not the empty 0..0 of a single index.
    QCOMPARE(chart.lower(Axis::xBottom), 0.0);
    QCOMPARE(chart.upper(Axis::xBottom), 2.0);
}

// Clearing must restart the running range, not just drop the curve. With -95..20 kept, the last
// sample would leave the axis at -106.5..31.5 instead of closing in on -30.
void TestChartForm::clearReturnsToInitialRange()
{
    ChartFixture chart;
    chart.add(-95.0);
    chart.add(20.0);
    chart.form->clearSamples();
    QCOMPARE(chart.form->sampleCount(), 0);
    QVERIFY(!chart.marker->isVisible());
    chart.add(-30.0);
    QCOMPARE(chart.lower(Axis::yLeft), -30.1);
    QCOMPARE(chart.upper(Axis::yLeft), -29.9);
}

// The two samples differ in all three fields, so a label left at the older sample would show. A
// frequency of "0" must appear as text, not as a blank.
void TestChartForm::labelsShowNewestSample()
{
    ChartFixture chart;
    chart.add(-12.5, QStringLiteral("1550"), QStringLiteral("2000"));
    chart.add(-7.25, QStringLiteral("1310"), QStringLiteral("0"));
    QCOMPARE(chart.label("wavelengthLabel")->text(), QStringLiteral("1310"));
    QCOMPARE(chart.label("powerLabel")->text(), QStringLiteral("-7.25"));
    QCOMPARE(chart.label("freqLabel")->text(), QStringLiteral("0"));
}

// The marker needs two samples before it shows, in a first run and again after a clear. Its text
// must belong to the index the line stands on, which need not be the newest sample.
void TestChartForm::markerReadsSampleUnderIt()
{
    ChartFixture chart;
    chart.add(-10.0);
    QVERIFY(!chart.marker->isVisible());
    chart.add(-20.0);
    QVERIFY(chart.marker->isVisible());
    QCOMPARE(chart.marker->xValue(), 1.0);
    QVERIFY(chart.marker->label().startsWith(QStringLiteral("Power: -20.000dBm\n")));
    // The label stays in the middle of the running range, -20..-10.
    QCOMPARE(chart.marker->yValue(), -15.0);

    chart.form->clearSamples();
    chart.add(-33.0);
    QVERIFY(!chart.marker->isVisible());
    chart.add(-44.0);
    QVERIFY(chart.marker->isVisible());
    // Here the line stands at index 0, so the read-out is -33 although -44 is the newest sample.
    QCOMPARE(chart.marker->xValue(), 0.0);
    QVERIFY(chart.marker->label().startsWith(QStringLiteral("Power: -33.000dBm\n")));
}

void TestChartForm::markerLabelText()
{
    ChartFixture chart;
    chart.add(-1.0);
    // The clock is read on both sides of the sample, so the test still passes when a second ends
    // between the two readings; the label must match one of them.
    const QTime before = QTime::currentTime();
    chart.add(-23.4567, QStringLiteral("1310"), QStringLiteral("270"));
    const QTime after = QTime::currentTime();

    const QStringList lines = chart.marker->label().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    // Three decimals can only come from powerValue: the fixture's power string is rounded to two,
    // "-23.46".
    QCOMPARE(lines.at(0), QStringLiteral("Power: -23.457dBm"));
    QCOMPARE(lines.at(1), QStringLiteral("Wav.l.: 1310nm"));
    QCOMPARE(lines.at(2), QStringLiteral("Freq.: 270Hz"));
    const QStringList possible{QStringLiteral("Time: ") + before.toString(QStringLiteral("HH:mm:ss")),
                               QStringLiteral("Time: ") + after.toString(QStringLiteral("HH:mm:ss"))};
    QVERIFY2(possible.contains(lines.at(3)), qPrintable(lines.at(3)));
}

void TestChartForm::markerLabelStaysOnCanvas_data()
{
    QTest::addColumn<double>("lineAt");
    QTest::addColumn<double>("zoomAt"); // x under one Ctrl + wheel notch in; NaN: no zoom
    QTest::addColumn<int>("panToEdge"); // Qt::LeftEdge or Qt::RightEdge: a pan takes the line
    QTest::addColumn<int>("pastEdge");  // this many pixels beyond that canvas edge (0: onto it)
    QTest::addColumn<MarkerShows>("shows");
    // NaN marks "no zoom" because any number, 0 included, is a valid x. It never equals itself, so
    // the test asks std::isnan.
    const double noZoom = qQNaN();
    // Qt Test checks the type of each value against its column, so the edges are copied into int
    // to match addColumn<int>. Neither edge is 0, which leaves 0 free for "no pan".
    const int leftEdge = Qt::LeftEdge;
    const int rightEdge = Qt::RightEdge;
    QTest::newRow("first samples") << 1.0 << noZoom << 0 << 0 << MarkerShows::LabelRight;
    QTest::newRow("middle") << 20.0 << noZoom << 0 << 0 << MarkerShows::LabelRight;
    // With 40 samples the axis ends at index 39, so nothing fits to the right of this line and the
    // label must change sides.
    QTest::newRow("newest sample, at the canvas edge")
        << 39.0 << noZoom << 0 << 0 << MarkerShows::LabelLeft;
    QTest::newRow("panned onto the right edge")
        << 39.0 << noZoom << rightEdge << 0 << MarkerShows::LabelLeft;
    QTest::newRow("panned onto the left edge")
        << 1.0 << noZoom << leftEdge << 0 << MarkerShows::LabelRight;
    QTest::newRow("panned a pixel past the right edge")
        << 39.0 << noZoom << rightEdge << 1 << MarkerShows::Nothing;
    QTest::newRow("zoomed in left of the line, line past the right edge")
        << 39.0 << 37.0 << 0 << 0 << MarkerShows::Nothing;
    QTest::newRow("panned a pixel past the left edge")
        << 1.0 << noZoom << leftEdge << 1 << MarkerShows::Nothing;
    QTest::newRow("zoomed in right of the line, line far past the left edge")
        << 1.0 << 20.0 << 0 << 0 << MarkerShows::Nothing;
}

// The label is drawn 10 px beside the line: right of it, or left where the canvas ends too soon.
// With the line off the canvas after a pan or zoom, nothing of the marker shows.
void TestChartForm::markerLabelStaysOnCanvas()
{
    QFETCH(double, lineAt);
    QFETCH(double, zoomAt);
    QFETCH(int, panToEdge);
    QFETCH(int, pastEdge);
    QFETCH(MarkerShows, shows);
    ChartFixture chart;
    for (int n = 0; n < 40; ++n)
        chart.add(-20.0 - n % 3);
    // The line is placed directly, without a mouse, and the plot redrawn before any zoom or pan
    // moves the view.
    chart.marker->setXValue(lineAt);
    chart.plot->replot();
    if (!std::isnan(zoomAt))
        chart.wheel(chart.at(zoomAt, -20.0), 120, Qt::ControlModifier);
    const QRectF contents(chart.canvas->contentsRect());
    if (panToEdge != 0) {
        // The line covers its pixel column and the one to the left. A QRectF's right() is left +
        // width: on a canvas 600 wide from 0, a line at 600 still inks column 599, and one at 601
        // inks nothing. On the left, 0 still shows and -1 does not.
        const int target = panToEdge == Qt::LeftEdge ? int(contents.left()) - pastEdge
                                                     : int(contents.right()) + pastEdge;
        // The pan distance is target minus present column: a line at 300 bound for 0 needs -300.
        // The check after it confirms that the line landed exactly there.
        chart.pan(target - chart.linePixel());
        QCOMPARE(chart.linePixel(), target);
    }
    // The marker's pixels: where the canvas differs from the same canvas without the marker.
    const QImage shown = chart.canvas->grab().toImage();
    // Hiding the marker leaves its x value and the axes alone, so the two images differ by the
    // marker only and linePixel() still tells where the line was.
    chart.marker->hide();
    chart.plot->replot();
    const QImage bare = chart.canvas->grab().toImage();
    const int lineX = chart.linePixel();
    const QColor ink(72, 85, 117);
    int changed = 0;
    QSet<int> lineRows; // the line straddles its pixel column and the one left of it
    int left = 0;       // label pixels in full ink, the text's smoothed fringe left out
    int right = 0;
    int nearest = shown.width();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == bare.pixel(x, y))
                continue;
            ++changed;
            if (x == lineX - 1 || x == lineX) {
                lineRows << y;
                continue;
            }
            const QColor c = shown.pixelColor(x, y);
            // Sum of the differences over the three channels. A pixel of (100, 110, 140) is 28 +
            // 25 + 23 = 76 away from the ink and counts; white, at 491, does not.
            const int distance = std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green())
                + std::abs(c.blue() - ink.blue());
            if (distance > 90)
                continue;
            (x < lineX ? left : right) += 1;
            nearest = std::min(nearest, std::abs(x - lineX));
        }
    }
    const QString counts = QStringLiteral("line at %1 on %2 rows, label %3 left | %4 right, "
                                          "%5 pixels changed")
                               .arg(lineX).arg(lineRows.size()).arg(left).arg(right).arg(changed);
    // With the line off the canvas, a single differing pixel is a failure: neither a piece of
    // label nor of line may remain.
    if (shows == MarkerShows::Nothing) {
        QVERIFY2(changed == 0, qPrintable(counts));
        return;
    }
    const bool labelRight = shows == MarkerShows::LabelRight;
    // The line must run the full height of the canvas, give or take one row.
    QVERIFY2(lineRows.size() >= contents.height() - 1, qPrintable(counts));
    // More than 100 inked pixels on the expected side means that real text was drawn, and the
    // other side must have none.
    QVERIFY2((labelRight ? right : left) > 100, qPrintable(counts));
    QVERIFY2((labelRight ? left : right) == 0, qPrintable(counts));
    // The label starts 10 px from the line; its first fully inked pixel may lie a little further
    // in, hence up to 16.
    QVERIFY2(nearest >= 10 && nearest <= 16, qPrintable(QString::number(nearest)));

    const QRect label = chart.marker->labelRect(lineX, contents.center().y(), contents);
    // QRect::right() is the last column inside, so 1 is added to get the edge: with the line at
    // 300 and a label ending in column 289, the gap is 300 - 290 = 10.
    QCOMPARE(labelRight ? label.left() - lineX : lineX - (label.right() + 1), 10);
    QVERIFY(contents.contains(QRectF(label)));
}

// Each expected string records the signal's two arguments and the sample count at that moment, so
// one comparison covers both the signal and its order relative to the clear.
void TestChartForm::playAndClearSignals_data()
{
    QTest::addColumn<bool>("clearOnStart");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("expected"); // signals, with the samples each handler saw
    QTest::addColumn<int>("samplesAfter");
    QTest::newRow("play afresh: handler first, then clear")
        << true << false << QStringLiteral("resumePause(1,1) saw 3") << 0;
    QTest::newRow("play after pause keeps the curve")
        << false << false << QStringLiteral("resumePause(1,1) saw 3") << 3;
    QTest::newRow("pause never clears")
        << true << true << QStringLiteral("resumePause(0,1) saw 3") << 3;
}

void TestChartForm::playAndClearSignals()
{
    QFETCH(bool, clearOnStart);
    QFETCH(bool, playing);
    QFETCH(QString, expected);
    QFETCH(int, samplesAfter);
    ChartFixture chart;
    for (double p : {-10.0, -11.0, -12.0})
        chart.add(p);
    chart.form->setClearOnStart(clearOnStart);
    QPushButton *play = chart.button("playBtn");
    // setChecked() does not emit clicked(), so this only sets the starting state; the click below
    // is the action under test.
    play->setChecked(playing);

    QStringList seen;
    ChartForm *form = chart.form.get();
    // The count is read inside the handler. When a run starts afresh, MainWindow may first save
    // the old samples through isSaveInfo, so they must still be there while handlers run.
    QObject::connect(form, &ChartForm::resumePause, [&](bool start, bool isPause) {
        seen << QStringLiteral("resumePause(%1,%2) saw %3")
                    .arg(int(start))
                    .arg(int(isPause))
                    .arg(form->sampleCount());
    });
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(seen.join(QStringLiteral("; ")), expected);
    QCOMPARE(form->sampleCount(), samplesAfter);
    QCOMPARE(play->isChecked(), !playing);
}

void TestChartForm::clearAsksOnlyWithSamples()
{
    ChartFixture chart;
    ChartForm *form = chart.form.get();
    QStringList seen;
    QObject::connect(form, &ChartForm::stop,
                     [&] { seen << QStringLiteral("stop saw %1").arg(form->sampleCount()); });
    QObject::connect(form, &ChartForm::cleardata, [&] { seen << QStringLiteral("cleardata"); });
    QPushButton *clean = chart.button("cleanBtn");

    {
        DialogAnswerer yes(1);
        QTest::mouseClick(clean, Qt::LeftButton);
        QVERIFY(yes.texts.isEmpty()); // nothing to clear, nothing asked
    }
    QVERIFY(seen.isEmpty());

    chart.add(-10.0);
    chart.add(-11.0);
    {
        // The click returns only when the question closes, so the answerer has to exist
        // beforehand: its timer fires inside the dialog's own event loop and ends it with "No".
        DialogAnswerer no(0);
        QTest::mouseClick(clean, Qt::LeftButton);
        QCOMPARE(no.texts, QStringList{QStringLiteral("Whether to clear existing datas?")});
    }
    QCOMPARE(form->sampleCount(), 2);
    QVERIFY(seen.isEmpty());

    {
        DialogAnswerer yes(1);
        QTest::mouseClick(clean, Qt::LeftButton);
        QCOMPARE(yes.texts.size(), 1);
    }
    // Unlike a fresh play, the clear button empties the chart first: stop already sees 0 samples,
    // and cleardata follows it.
    QCOMPARE(seen, (QStringList{QStringLiteral("stop saw 0"), QStringLiteral("cleardata")}));
    QVERIFY(!chart.marker->isVisible());
}

// Unchecking play from code must not look like a user's click, or stopping a run would signal back
// to the code that stopped it. The spy therefore counts only the final click, made on the enabled
// button.
void TestChartForm::uncheckPlayAndEnable()
{
    ChartFixture chart;
    QPushButton *play = chart.button("playBtn");
    QSignalSpy spy(chart.form.get(), &ChartForm::resumePause);
    play->setChecked(true);
    chart.form->uncheckPlay();
    QVERIFY(!play->isChecked());
    QCOMPARE(spy.count(), 0);

    chart.form->setPlayEnabled(false);
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    chart.form->setPlayEnabled(true);
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestChartForm::frameOutlivesOwnerWhileSent_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("resetFrame") << QStringLiteral("reset");
    QTest::newRow("clear button") << QStringLiteral("clear");
    QTest::newRow("chart destroyed") << QStringLiteral("destroy");
}

// A frame marked as sent is in use by the exchange, so it must survive whatever the chart does
// until exchangeDone. The QPointer turns null on deletion and so shows when the frame really goes.
void TestChartForm::frameOutlivesOwnerWhileSent()
{
    QFETCH(QString, action);
    ChartFixture chart;
    chart.add(-10.0);
    RealTimeOpmValueFrame *sent = chart.form->frame();
    sent->markSent(); // a request is on its way with it
    QPointer<Frame> alive(sent);

    if (action == QLatin1String("reset")) {
        chart.form->resetFrame();
        QVERIFY(chart.form->frame() != sent);
        QVERIFY(!chart.form->frame()->isSent());
    } else if (action == QLatin1String("clear")) {
        DialogAnswerer yes(1);
        QTest::mouseClick(chart.button("cleanBtn"), Qt::LeftButton);
        QCOMPARE(chart.form->sampleCount(), 0);
        // Clearing keeps the frame that is on its way, whereas resetFrame swaps in a new one at
        // once and lets go of the old.
        QCOMPARE(chart.form->frame(), sent);
    } else {
        chart.form.reset();
    }
    QVERIFY(alive);
    // The worker may still write into it and parse the answer.
    QCOMPARE(sent->receive(QByteArray::fromHex("3f0100000141")), StatusAck);

    // Ends the exchange. A frame the chart has let go of is deleted right here, while one the
    // chart still holds stays alive.
    Frame::exchangeDone(sent);
    // The form is tested first because the "destroy" row has already reset it to null.
    if (chart.form && chart.form->frame() == sent) {
        QVERIFY(alive); // still the chart's own frame
    } else {
        QVERIFY(alive.isNull());
    }
}

// Without a request under way nothing else needs the old frame, so it is deleted at once.
// addSample replaces the frame as well, so a pointer from frame() must be fetched again after each
// sample.
void TestChartForm::unsentFrameIsReplaced()
{
    ChartFixture chart;
    QPointer<Frame> first(chart.form->frame());
    chart.form->resetFrame();
    QVERIFY(first.isNull());

    QPointer<Frame> second(chart.form->frame());
    chart.add(-10.0);
    QVERIFY(second.isNull());
    QVERIFY(chart.form->frame());
    QCOMPARE(chart.form->frame()->value.powerValue, 0.0f); // a fresh, empty frame
}

void TestChartForm::exportReport_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("writableDir");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("files");
    QTest::newRow("no samples") << 0 << true << QStringLiteral("Save Fail,No Data!") << 0;
    QTest::newRow("samples saved") << 3 << true << QStringLiteral("Report exported") << 1;
    QTest::newRow("folder missing") << 3 << false << QStringLiteral("Failed to export report") << 0;
}

// Each outcome shows exactly one message, and the test compares the whole list of texts, so a
// second box would fail it.
void TestChartForm::exportReport()
{
    QFETCH(int, samples);
    QFETCH(bool, writableDir);
    QFETCH(QString, message);
    QFETCH(int, files);
    ChartFixture chart;
    for (int i = 0; i < samples; ++i)
        chart.add(-20.0 - i);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The "missing" subfolder is never created, so writing there fails although its parent exists.
    const QString dir = writableDir ? tmp.path() : tmp.filePath(QStringLiteral("missing"));
    {
        DialogAnswerer ok(1);
        chart.form->exportReport(dir);
        QCOMPARE(ok.texts, QStringList{message});
    }
    // The parent folder is searched in every row, so a report that landed there instead of in the
    // missing folder would be found too.
    const QStringList written =
        QDir(tmp.path()).entryList({QStringLiteral("*-RT.xlsx")}, QDir::Files);
    QCOMPARE(written.size(), files);
    QCOMPARE(chart.form->sampleCount(), samples); // exporting keeps the samples
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestChartForm)
#include "test_chartform.moc"
