#pragma once

#include <QWidget>

namespace Ui {
class MenuWidget;
}

// The popup under the menu button: clock synchronisation, language, about. Deletes itself when
// closed; the main window listens to its destruction to release the menu button.
class MenuWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MenuWidget(QWidget *parent = nullptr);
    ~MenuWidget() override;

signals:
    void syncDateTime();

private slots:
    void on_syncTimeBtn_clicked();
    void on_optionalInstructionBtn_clicked();
    void on_languageBtn_clicked();
    void on_aboutBtn_clicked();

private:
    Ui::MenuWidget *ui;
};
