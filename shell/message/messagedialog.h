#pragma once

#include <QDialog>

namespace Ui {
class MessageDialog;
}

// The program's only message box: frameless, modal, one instance per static call.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MessageDialog(QWidget *parent = nullptr);
    ~MessageDialog() override;

    // Yes/No question; 1 for "Yes", 0 for "No" or Esc.
    static int question(const QString &text);
    // As question(), with the "No longer prompt" choice shown when showCheck is true. The
    // choice and the flag start cleared, except when keepChoice: the same question asked again
    // (its Yes could not be carried out) shows the choice as the user left it.
    static int questionWithCheck(const QString &text, bool showCheck, bool keepChoice = false);
    // A text with a single "OK" button; 1 for "OK", 0 for Esc.
    static int information(const QString &text);

    // Set by ticking "No longer prompt"; keeps the save-first prompt away until the process
    // ends. Never stored, so a language restart (same process) keeps it.
    static bool noLongerPrompt;

private slots:
    void on_yesBtn_clicked();
    void on_noBtn_clicked();
    void on_CheckedButton_clicked(bool checked);

private:
    // Shows the text, readable whole (see fitText); the callers set up the buttons first.
    int run(const QString &text);
    void fitText();

    Ui::MessageDialog *ui;
};
