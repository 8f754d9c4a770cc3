#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal dialog from inside its own event loop: `act` runs once a modal widget
// other than `notThis` is active (the test's own windows are never modal).
inline void onNextModal(const std::function<void(QWidget *)> &act, QWidget *notThis = nullptr, int tries = 500)
{
    QTimer::singleShot(5, qApp, [act, notThis, tries] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != notThis && modal->isVisible())
            act(modal);
        else if (tries > 0)
            onNextModal(act, notThis, tries - 1);
    });
}

// Clicks the named button of the next modal dialog ("yesBtn", "noBtn", "okBtn").
inline void clickOnNextModal(const char *button, QWidget *notThis = nullptr)
{
    onNextModal([button](QWidget *modal) {
        if (auto *b = modal->findChild<QPushButton *>(QLatin1String(button)))
            b->click();
        else
            modal->close();
    }, notThis);
}
