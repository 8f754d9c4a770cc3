#pragma once

#include <QWidget>

namespace Ui {
class DialogTitleBar;
}

// The coloured band with a title and a close button that the frameless dialogs carry. It does
// not move the dialog; it only reports the close button.
class DialogTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit DialogTitleBar(QWidget *parent = nullptr);
    ~DialogTitleBar() override;

    void setTitle(const QString &title);

signals:
    void closeSignal();

private slots:
    void on_closeBtn_clicked();

private:
    Ui::DialogTitleBar *ui;
};
