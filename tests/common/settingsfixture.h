#pragma once

// A fresh Configuration over a settings file of the test's making (shared by the configuration
// tests of tests/shell and the bad-input tests of tests/userinput). QStandardPaths' test mode
// must be on, so that the file lies in the test's own folder.

#include "configuration.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>

inline QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

// Writes the settings file with exactly these bytes.
inline void writeSettingsFile(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    // QSettings keeps parsed files per process and re-reads one only when its time stamp or
    // size changed; rows of equal size are written within the same millisecond.
    static int generation = 0;
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++generation), QFileDevice::FileModificationTime));
}

// A fresh configuration over the given settings file contents ("" = no file) and locale.
inline void recreate(const QByteArray &ini, const QLocale &locale)
{
    delete Configuration::instance();
    QFile::remove(settingsFile());
    if (!ini.isEmpty())
        writeSettingsFile(ini);
    QLocale::setDefault(locale);
    Configuration::instance();
}
