#pragma once

#include <QWidget>

namespace Ui {
class PowerItem;
class PartialopmWave;
class DoubleExcelItem;
class PonSingleWaveItem;
class MultiWaveOpmItem;
class XGPonItem;
} // namespace Ui

// A Designer form on a plain widget. The views write the form's widgets directly through ui;
// a table or list takes the widget over as a cell or item widget.
template <typename Form>
class FormWidget : public QWidget
{
public:
    Form *const ui;

protected:
    explicit FormWidget(QWidget *parent);
    ~FormWidget() override;
};

// A value beside its unit (single-wave and partial-wave tables).
class PowerItem : public FormWidget<Ui::PowerItem>
{
    Q_OBJECT
public:
    explicit PowerItem(QWidget *parent = nullptr);
};

// One or two wavelengths, each with its pass mark (partial-wave table).
class PartialopmWave : public FormWidget<Ui::PartialopmWave>
{
    Q_OBJECT
public:
    explicit PartialopmWave(QWidget *parent = nullptr);
};

// Two values one above the other, each with an optional unit (partial-wave table).
class DoubleExcelItem : public FormWidget<Ui::DoubleExcelItem>
{
    Q_OBJECT
public:
    explicit DoubleExcelItem(QWidget *parent = nullptr);
};

// One PON reading: power, REF line and pass mark (PON table).
class PonSingleWaveItem : public FormWidget<Ui::PonSingleWaveItem>
{
    Q_OBJECT
public:
    explicit PonSingleWaveItem(QWidget *parent = nullptr);
};

// One multi-wave record: header line and up to five wavelength columns.
class MultiWaveOpmItem : public FormWidget<Ui::MultiWaveOpmItem>
{
    Q_OBJECT
public:
    explicit MultiWaveOpmItem(QWidget *parent = nullptr);
};

// One XG-PON record: header line and up to five wavelength columns with pass marks.
class XGPonItem : public FormWidget<Ui::XGPonItem>
{
    Q_OBJECT
public:
    explicit XGPonItem(QWidget *parent = nullptr);
};
