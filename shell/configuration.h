#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

class QLocale;
class QSettings;
class QVariant;

// The user-interface language: read once from settings.ini in the per-user configuration
// folder, written only on request, and applied by loading the program's and the framework's
// translators from ./language and ./translations (relative to the working directory).
class Configuration : public QObject
{
public:
    // The single instance, created on first use with the application object as parent.
    static Configuration *instance();
    // 0 English, 1 Chinese; any other value loads no translation.
    static int language();
    static void setLanguage(int language, bool reload);
    // Stores the current language under "language" and flushes the file.
    static void saveLanguage();
    static void reloadTranslators();

    // A stored "language" value (invalid when absent) resolved against the system locale:
    // absent or -1 follows the locale (Chinese or English); text that is no number reads as 0.
    static int resolveLanguage(const QVariant &stored, const QLocale &locale);

    void loadTranslators();

    ~Configuration() override;

private:
    explicit Configuration(QObject *parent);

    int currentLanguage;
    QString settingsPath;
    QSettings *settings;
    QTranslator qtTranslator;
    QTranslator appTranslator;
};
