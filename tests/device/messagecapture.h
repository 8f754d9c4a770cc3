/*
 * For one scope, turns on the default category's debug output and installs a message handler that
 * gathers text in a static list, as a plain function pointer carries no object.
 */
#pragma once

// Collects the debug lines written while it lives, whatever the logging rules of the run say.

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

class MessageCapture
{
public:
    MessageCapture()
        : wasEnabled(QLoggingCategory::defaultCategory()->isDebugEnabled())
    {
        // The list outlives each capture, so lines left by an earlier one must go first.
        lines().clear();
        QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
        previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, wasEnabled);
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList debugLines() const { return lines(); }

private:
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Other types, warnings included, are dropped here and not passed to the previous handler.
        if (type == QtDebugMsg)
            lines().append(message);
    }

    bool wasEnabled;
    QtMessageHandler previous = nullptr;
};
