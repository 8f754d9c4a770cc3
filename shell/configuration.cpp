#include "configuration.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <limits>

namespace {

const char languageKey[] = "language";

Configuration *theInstance = nullptr;

struct TranslationFiles
{
    const char *program;
    const char *framework;
};

TranslationFiles translationFiles(int language)
{
    switch (language) {
    case 0: return {"language_en.qm", "qt-en.qm"};
    case 1: return {"language_zh.qm", "qt_zh_TW.qm"};
    default: return {"", ""};
    }
}

} // namespace

Configuration::Configuration(QObject *parent)
    : QObject(parent),
      currentLanguage(0),
      settingsPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                   + QStringLiteral("/settings.ini")),
      settings(new QSettings(settingsPath, QSettings::IniFormat))
{
    currentLanguage = resolveLanguage(settings->value(languageKey), QLocale());
}

Configuration::~Configuration()
{
    delete settings;
    if (theInstance == this)
        theInstance = nullptr;
}

Configuration *Configuration::instance()
{
    if (!theInstance)
        theInstance = new Configuration(QCoreApplication::instance());
    return theInstance;
}

int Configuration::resolveLanguage(const QVariant &stored, const QLocale &locale)
{
    if (stored.isValid()) {
        // Read wide: a converted int would silently wrap a longer number to any value,
        // 1 (Chinese) or -1 (the system's language) among them.
        bool ok = false;
        const qlonglong value = stored.toLongLong(&ok);
        if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return 0;
        if (value != -1)
            return int(value);
    }
    return locale.language() == QLocale::Chinese ? 1 : 0;
}

int Configuration::language()
{
    return instance()->currentLanguage;
}

void Configuration::setLanguage(int language, bool reload)
{
    instance()->currentLanguage = language;
    if (reload)
        instance()->loadTranslators();
}

void Configuration::saveLanguage()
{
    Configuration *self = instance();
    self->settings->setValue(languageKey, self->currentLanguage);
    self->settings->sync();
}

void Configuration::reloadTranslators()
{
    instance()->loadTranslators();
}

void Configuration::loadTranslators()
{
    const TranslationFiles files = translationFiles(currentLanguage);
    // load() empties a translator before it reads, so an unknown language leaves both empty.
    appTranslator.load(QString::fromLatin1(files.program), QStringLiteral("./language"));
    qtTranslator.load(QString::fromLatin1(files.framework), QStringLiteral("./translations"));
    // Installing twice would list the translator twice; take it out first so that every
    // restart leaves exactly one of each, the framework's searched first.
    QCoreApplication::removeTranslator(&appTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);
    QCoreApplication::installTranslator(&appTranslator);
    QCoreApplication::installTranslator(&qtTranslator);
}
