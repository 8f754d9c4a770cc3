#pragma once

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal dialog from inside its own event loop: polls until the dialog is up,
// then hands it to `act` (which answers it). Call before the code that runs the dialog.
inline void whenModal(std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
        // A check that failed inside act() must not leave the dialog blocking the test.
        if (dialog->isVisible())
            QMetaObject::invokeMethod(dialog, "reject");
    });
    poll->start();
}

inline QString messageText(QWidget *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("msgLabel"))->text();
}
