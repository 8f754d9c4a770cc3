#pragma once

// A chart on screen (offscreen platform) with helpers to feed samples and to reach its plot.

#include "chartform.h"
#include "marker.h"
#include "recordframes.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <qwt_plot.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_div.h>

#include <cmath>
#include <memory>

class ChartFixture
{
public:
    ChartFixture() : form(new ChartForm)
    {
        form->resize(724, 475);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        plot = form->findChild<QwtPlot *>(QStringLiteral("qwtPlot"));
        canvas = plot->canvas();
        for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotMarker))
            marker = static_cast<Marker *>(item);
    }

    // One sample as the main window adds it: the value parsed into the chart's frame.
    void add(double power, const QString &wavelength = QStringLiteral("1310"),
             const QString &frequency = QStringLiteral("270"))
    {
        OpmWaveValue &value = form->frame()->value;
        value.powerValue = float(power);
        value.power = QString::number(power, 'f', 2);
        value.wavelength = wavelength;
        value.frequency = frequency;
        form->addSample();
    }

    QPushButton *button(const char *name) const
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
    QLabel *label(const char *name) const { return form->findChild<QLabel *>(QLatin1String(name)); }

    double lower(int axis) const { return plot->axisScaleDiv(axis).lowerBound(); }
    double upper(int axis) const { return plot->axisScaleDiv(axis).upperBound(); }
    // Pixel of an axis value on the canvas.
    int pixel(int axis, double value) const { return int(plot->transform(axis, value)); }
    QPoint at(double x, double y) const
    {
        return QPoint(pixel(QwtPlot::xBottom, x), pixel(QwtPlot::yLeft, y));
    }
    // Canvas pixel column of the read-out line, as the marker rounds it.
    int linePixel() const
    {
        return int(std::floor(plot->transform(QwtPlot::xBottom, marker->xValue()) + 0.5));
    }

    void wheel(const QPoint &pos, int delta, Qt::KeyboardModifiers modifiers) const
    {
        QWheelEvent event(QPointF(pos), QPointF(canvas->mapToGlobal(pos)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }
    // The end of a pan that dragged the plot dx pixels to the right, as the panner reports it.
    void pan(int dx) const
    {
        emit form->findChild<QwtPlotPanner *>()->panned(dx, 0);
        // New tick labels may resize the axes: let the plot lay itself out before it is read.
        QCoreApplication::processEvents();
    }

    // Axis units covered by one canvas pixel.
    double unitsPerPixel(int axis) const
    {
        const int extent = axis == QwtPlot::xBottom ? canvas->width() : canvas->height();
        return std::abs(plot->axisScaleDiv(axis).range()) / extent;
    }

    std::unique_ptr<ChartForm> form;
    QwtPlot *plot = nullptr;
    QWidget *canvas = nullptr;
    Marker *marker = nullptr;
};

// Answers every message box that opens while it lives, and notes the texts shown.
class DialogAnswerer
{
public:
    explicit DialogAnswerer(int result)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, result] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *text = dialog->findChild<QLabel *>(QStringLiteral("msgLabel"));
            texts << (text ? text->text() : QString());
            dialog->done(result);
        });
        timer.start();
    }

    QStringList texts;

private:
    QTimer timer;
};
