#pragma once

#include "marker.h"
#include "samplecurve.h"
#include "records.h"

#include <QCursor>
#include <QDateTime>
#include <QList>
#include <QVector>
#include <QWidget>

class QMouseEvent;
class QWheelEvent;
class QwtPlotPanner;
class QwtPlotZoomer;
class RealTimeOpmValueFrame;

namespace Ui {
class ChartForm;
}

// Index of the sample nearest to x when the samples sit at xs[i] = i * step (the chart's
// indices). 0 with fewer than two samples; an x beyond either end gives that end.
int nearestIndex(QVector<double> xs, double x);

// The real-time chart: the live power curve of the sampling run, with automatic scaling,
// zoom, pan, wheel zoom and a draggable read-out marker, the play/pause, reset and clear
// buttons, and the report of its samples.
class ChartForm : public QWidget
{
    Q_OBJECT

public:
    explicit ChartForm(QWidget *parent = nullptr);
    ~ChartForm() override;

    // The frame that goes with the next real-time request. It belongs to the worker from
    // markSent() until Frame::exchangeDone(); the chart only ever disposes of it.
    RealTimeOpmValueFrame *frame() const;
    void resetFrame();

    // Appends the value parsed into frame() and hands out a fresh frame.
    void addSample();
    void clearSamples();
    int sampleCount() const { return records.size(); }

    void setPlayEnabled(bool enabled);
    void setClearOnStart(bool on);
    void uncheckPlay();

    // False when the samples could not be written.
    bool exportReport(const QString &dir);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void resumePause(bool start, bool isPause);
    void restart();
    void stop();
    void cleardata();

private slots:
    void on_cleanBtn_clicked();
    void on_resetBtn_clicked();
    void on_playBtn_clicked(bool checked);
    void axisChanged();

private:
    void initPlot();
    void newFrame();
    void rescaleAxes();
    void moveMarker(double x, double y);
    void updateMarkerLabel(int index);
    bool canvasMouseEvent(QMouseEvent *event);
    void canvasWheelEvent(QWheelEvent *event);
    bool zoomAxis(int axis, int pixel, double f);

    Ui::ChartForm *ui;
    QList<OpmWaveValue> records;
    QList<QDateTime> times;
    RealTimeOpmValueFrame *currentFrame = nullptr;
    QwtPlotZoomer *zoomer = nullptr;
    QwtPlotPanner *panner = nullptr;
    SampleCurve *curve = nullptr;
    Marker marker;
    QVector<double> xs;
    QVector<double> ys;
    double yMax = -80.0;
    double yMin = 0.0;
    bool axesChanged = false;
    bool clearOnStart = true;
    bool panned = false;
    QCursor handCursor;
    QCursor lineCursor;
};
