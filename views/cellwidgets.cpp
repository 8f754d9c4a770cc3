/*
 * Builds the widgets that tables and lists show in their cells. The template sets up and deletes
 * the Designer form, while the named classes only pass on their parent.
 */
#include "cellwidgets.h"

#include "ui_doubleexcelitem.h"
#include "ui_multiwaveopmitem.h"
#include "ui_partialopmwave.h"
#include "ui_ponsinglewaveitem.h"
#include "ui_poweritem.h"
#include "ui_xgponitem.h"

template <typename Form>
FormWidget<Form>::FormWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Form)
{
    ui->setupUi(this);
}

template <typename Form>
FormWidget<Form>::~FormWidget()
{
    // Frees just the form object; the widgets it points to are children of this one.
    delete ui;
}

// The template's bodies exist only here, so a new form needs its own line for other files to link.
template class FormWidget<Ui::PowerItem>;
template class FormWidget<Ui::PartialopmWave>;
template class FormWidget<Ui::DoubleExcelItem>;
template class FormWidget<Ui::PonSingleWaveItem>;
template class FormWidget<Ui::MultiWaveOpmItem>;
template class FormWidget<Ui::XGPonItem>;

PowerItem::PowerItem(QWidget *parent) : FormWidget(parent) {}
PartialopmWave::PartialopmWave(QWidget *parent) : FormWidget(parent) {}
DoubleExcelItem::DoubleExcelItem(QWidget *parent) : FormWidget(parent) {}
PonSingleWaveItem::PonSingleWaveItem(QWidget *parent) : FormWidget(parent) {}
MultiWaveOpmItem::MultiWaveOpmItem(QWidget *parent) : FormWidget(parent) {}
XGPonItem::XGPonItem(QWidget *parent) : FormWidget(parent) {}
