#include "chartform.h"
#include "ui_chartform.h"

#include "messagedialog.h"
#include "realtimexlsx.h"
#include "recordframes.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QStringList>
#include <QWheelEvent>
#include <qwt_plot.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

#include <cmath>

namespace {

// Automatic y scaling never reaches beyond this power range (dBm), nor does the wheel zoom.
constexpr double powerCeiling = 100.0;
constexpr double powerFloor = -100.0;
// Below this many samples the x axis shows whole indices with room for the next sample.
constexpr int shortRun = 10;
// The pointer grabs the read-out line within this many pixels of it.
constexpr int grabPixels = 20;

} // namespace

int nearestIndex(QVector<double> xs, double x)
{
    if (xs.size() < 2)
        return 0;
    const double step = xs.at(1) - xs.at(0);
    if (!(step > 0.0))
        return 0;
    // Clamped in double first: an x far outside would not fit an int.
    const double index = std::floor(x / step + 0.5);
    return int(qBound(0.0, index, double(xs.size() - 1)));
}

ChartForm::ChartForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ChartForm)
{
    ui->setupUi(this);
    newFrame();
    initPlot();
    ui->resetBtn->setEnabled(false);
}

ChartForm::~ChartForm()
{
    // No event may reach the filter once the form is half gone.
    ui->qwtPlot->canvas()->removeEventFilter(this);
    delete ui;
    delete curve;
    // A request may still hold the frame: the worker then deletes it when the exchange ends.
    Frame::dispose(currentFrame);
}

void ChartForm::initPlot()
{
    QwtPlot *plot = ui->qwtPlot;
    QWidget *canvas = plot->canvas();

    zoomer = new QwtPlotZoomer(canvas, true);
    zoomer->setRubberBandPen(QPen(Qt::gray));
    zoomer->setMousePattern(QwtEventPattern::MouseSelect1, Qt::RightButton);
    zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    connect(zoomer, &QwtPlotZoomer::activated, this, &ChartForm::axisChanged);

    panner = new QwtPlotPanner(canvas);
    connect(panner, &QwtPlotPanner::panned, this, &ChartForm::axisChanged);

    curve = new SampleCurve;
    curve->setPen(QColor(236, 101, 56), 0, Qt::SolidLine);
    curve->showSamples(xs, ys);
    curve->attach(plot);

    marker.setLineStyle(QwtPlotMarker::VLine);
    marker.setXValue(1.0);
    marker.setYValue(-60.0);
    marker.attach(plot);
    marker.hide();

    handCursor = QCursor(QPixmap(QStringLiteral(":/img/hand.png")));
    lineCursor = QCursor(QPixmap(QStringLiteral(":/img/hand_1.png")));
    canvas->setCursor(handCursor);

    plot->setAxisScale(QwtPlot::yLeft, -80.0, 0.0);

    // Installed after the zoomer and the panner, so this filter sees the canvas events first.
    canvas->installEventFilter(this);
    canvas->setMouseTracking(true);
}

RealTimeOpmValueFrame *ChartForm::frame() const
{
    return currentFrame;
}

void ChartForm::newFrame()
{
    currentFrame = new RealTimeOpmValueFrame;
}

void ChartForm::resetFrame()
{
    Frame::dispose(currentFrame);
    newFrame();
}

void ChartForm::addSample()
{
    QwtPlot *plot = ui->qwtPlot;
    const OpmWaveValue &value = currentFrame->value;

    times.append(QDateTime::currentDateTime());
    records.append(value);
    ys.append(double(value.powerValue));
    xs.append(double(ys.size() - 1));
    if (!axesChanged)
        rescaleAxes();
    curve->showSamples(xs, ys);

    const int n = ys.size();
    // Also under the user's zoom: a short run always shows whole indices.
    if (n < shortRun)
        plot->setAxisScale(QwtPlot::xBottom, 0.0, n + 1, 1.0);
    if (n > 1) {
        if (!marker.isVisible())
            marker.show();
        updateMarkerLabel(nearestIndex(xs, marker.xValue()));
    }
    if (!marker.isDragging())
        marker.setYValue((yMax - yMin) * 0.5 + yMin);
    plot->replot();

    ui->wavelengthLabel->setText(value.wavelength);
    ui->powerLabel->setText(value.power);
    ui->freqLabel->setText(value.frequency);

    resetFrame();
}

void ChartForm::rescaleAxes()
{
    const double v = ys.last();
    if (v > powerCeiling)
        yMax = powerCeiling;
    else if (v > yMax)
        yMax = v;
    if (v < powerFloor)
        yMin = powerFloor;
    else if (v < yMin)
        yMin = v;
    const double m = qMax(0.1, (yMax - yMin) / 10.0);
    ui->qwtPlot->setAxisScale(QwtPlot::yLeft, yMin - m, yMax + m);
    ui->qwtPlot->setAxisScale(QwtPlot::xBottom, xs.first(), xs.last());
}

void ChartForm::clearSamples()
{
    xs.clear();
    ys.clear();
    records.clear();
    times.clear();
    yMax = -80.0;
    yMin = 0.0;
    curve->showSamples(xs, ys);
    marker.setXValue(0.0);
    marker.hide();
    ui->qwtPlot->replot();
}

void ChartForm::setPlayEnabled(bool enabled)
{
    ui->playBtn->setEnabled(enabled);
}

void ChartForm::setClearOnStart(bool on)
{
    clearOnStart = on;
}

void ChartForm::uncheckPlay()
{
    ui->playBtn->setChecked(false);
}

bool ChartForm::exportReport(const QString &dir)
{
    if (records.size() < 1) {
        MessageDialog::information(tr("Save Fail,No Data!"));
        return true;
    }
    RealTimeXlsx writer(nullptr);
    const bool saved = writer.writeXlsx(times, records, dir);
    MessageDialog::information(saved ? tr("Report exported") : tr("Failed to export report"));
    return saved;
}

void ChartForm::on_playBtn_clicked(bool checked)
{
    // The main window starts the run (and offers to save the old samples) before they go.
    emit resumePause(checked, true);
    if (checked && clearOnStart)
        clearSamples();
}

void ChartForm::on_resetBtn_clicked()
{
    axesChanged = false;
    ui->resetBtn->setEnabled(false);
    if (xs.isEmpty())
        return;
    rescaleAxes();
    // Back to exactly what a new sample would show: a short run keeps its whole indices.
    if (xs.size() < shortRun)
        ui->qwtPlot->setAxisScale(QwtPlot::xBottom, 0.0, xs.size() + 1, 1.0);
    ui->qwtPlot->replot();
}

void ChartForm::axisChanged()
{
    axesChanged = true;
    ui->resetBtn->setEnabled(true);
}

void ChartForm::on_cleanBtn_clicked()
{
    if (records.isEmpty())
        return;
    if (MessageDialog::question(tr("Whether to clear existing datas?")) != 1)
        return;
    clearSamples();
    emit stop();
    emit cleardata();
}

bool ChartForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->qwtPlot->canvas())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return canvasMouseEvent(static_cast<QMouseEvent *>(event));
    case QEvent::Wheel:
        canvasWheelEvent(static_cast<QWheelEvent *>(event));
        return false;
    default:
        return false;
    }
}

bool ChartForm::canvasMouseEvent(QMouseEvent *event)
{
    QwtPlot *plot = ui->qwtPlot;
    QWidget *canvas = plot->canvas();
    const double x = plot->invTransform(QwtPlot::xBottom, event->pos().x());
    const double y = plot->invTransform(QwtPlot::yLeft, event->pos().y());
    const double unitsPerPixel =
        std::abs(plot->axisScaleDiv(QwtPlot::xBottom).range()) / qMax(1, canvas->width());
    const bool near = std::abs(marker.xValue() - x) < unitsPerPixel * grabPixels;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        marker.setDragging(near);
        plot->replot();
        // Holding the line keeps the panner from starting.
        return near;
    case QEvent::MouseMove:
        marker.setHovered(near);
        plot->replot();
        canvas->setCursor(near ? lineCursor : handCursor);
        if (marker.isDragging()) {
            moveMarker(x, y);
            return true;
        }
        panned = event->buttons() & Qt::LeftButton;
        return false;
    case QEvent::MouseButtonRelease:
        marker.setDragging(false);
        plot->replot();
        // A click, or the end of a drag, places the line; the end of a pan does not.
        if (!panned)
            moveMarker(x, y);
        panned = false;
        return false;
    default:
        return false;
    }
}

void ChartForm::canvasWheelEvent(QWheelEvent *event)
{
    // Whole notches only: high-resolution wheels and touchpads send fractions.
    const int notches = event->angleDelta().y() / 120;
    const double f = notches * 0.4;
    if (notches != 0) {
        const QPoint pixel = event->position().toPoint();
        const bool changed = event->modifiers() == Qt::ControlModifier
            ? zoomAxis(QwtPlot::xBottom, pixel.x(), f)
            : zoomAxis(QwtPlot::yLeft, pixel.y(), f);
        if (changed)
            axisChanged();
    }
    ui->qwtPlot->replot();
}

// One wheel step on one axis, keeping the value under the pointer in place: f > 0 shows
// f times the range, f < 0 shows 1 / |f| times it. False when the step is refused.
bool ChartForm::zoomAxis(int axis, int pixel, double f)
{
    QwtPlot *plot = ui->qwtPlot;
    const bool isX = axis == QwtPlot::xBottom;
    const QwtScaleDiv &div = plot->axisScaleDiv(axis);
    const double r = isX ? std::abs(div.range()) : div.range();
    const double smallest = isX ? 1.0 : 0.1;
    if (f > 0 && r < smallest)
        return false;

    const double a = plot->invTransform(axis, pixel);
    double d = a - div.lowerBound();
    double width;
    if (f > 0) {
        width = f * r;
        d *= f;
    } else {
        width = r / -f;
        d /= -f;
    }
    const double lower = a - d;
    const double upper = lower + width;
    if (!isX && (lower < powerFloor || upper > powerCeiling))
        return false;
    plot->setAxisScale(axis, lower, upper);
    return true;
}

void ChartForm::moveMarker(double x, double y)
{
    if (xs.isEmpty())
        return;
    marker.setXValue(qBound(0.0, x, xs.last()));
    marker.setYValue(y);
    updateMarkerLabel(nearestIndex(xs, marker.xValue()));
    ui->qwtPlot->replot();
}

void ChartForm::updateMarkerLabel(int index)
{
    if (index < 0 || index >= records.size())
        return;
    const OpmWaveValue &record = records.at(index);
    const QStringList lines{
        tr("Power") + QStringLiteral(": ") + QString::number(ys.at(index), 'f', 3)
            + QStringLiteral("dBm"),
        tr("Wav.l.") + QStringLiteral(": ") + record.wavelength + QStringLiteral("nm"),
        tr("Freq.") + QStringLiteral(": ") + record.frequency + QStringLiteral("Hz"),
        tr("Time") + QStringLiteral(": ")
            + times.at(index).time().toString(QStringLiteral("HH:mm:ss")),
    };
    marker.setLabelText(lines.join(QLatin1Char('\n')));
}
