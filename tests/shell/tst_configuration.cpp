// The language setting: how the stored value and the system locale decide the language, and
// which translations that loads from the working directory.
#include "configuration.h"
#include "settingsfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Serves as both the lookup key and the expected result when nothing is loaded, because
// translate() returns the source text if no installed translator has an entry for it.
const char noConnection[] = "No connection";

} // namespace

// Working directory, settings file, default locale and installed translators are shared by the
// whole process, so each test sets up its own before asking Configuration for anything.
class ConfigurationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void resolvesTheLanguage_data();
    void resolvesTheLanguage();
    void missingFoldersLeaveTextsUntranslated();
    void savesOnlyOnRequest();

private:
    QString buildRoot;
};

void ConfigurationTest::initTestCase()
{
    // Switched on before any test runs, so that writable QStandardPaths locations point at test
    // folders instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // The macro has to expand to a string literal, since QStringLiteral puts a prefix in front of
    // it.
    buildRoot = QStringLiteral(FOTAVIX_BUILD_ROOT);
    // A failure here skips all the tests, so an incomplete build is reported once rather than as
    // wrong languages in the rows that expect Chinese texts.
    QVERIFY2(QFile::exists(buildRoot + QStringLiteral("/language/language_zh.qm")), "translations not built");
    QVERIFY(QFile::exists(buildRoot + QStringLiteral("/translations/qt_zh_TW.qm")));
}

void ConfigurationTest::cleanup()
{
    // Runs after every data row as well as every test. The default locale would otherwise leak
    // into the next one.
    QLocale::setDefault(QLocale::c());
    QFile::remove(settingsFile());
}

void ConfigurationTest::resolvesTheLanguage_data()
{
    // An empty array stands for no settings file at all, which the last check of the test relies
    // on.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("chineseTexts");

    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QLocale taiwan(QLocale::Chinese, QLocale::Taiwan);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    QTest::newRow("no file, Chinese locale") << QByteArray() << chinese << 1 << true;
    QTest::newRow("no file, Taiwan locale") << QByteArray() << taiwan << 1 << true;
    QTest::newRow("no file, German locale") << QByteArray() << german << 0 << false;
    QTest::newRow("no key, Chinese locale") << QByteArray("[General]\nother=1\n") << chinese << 1 << true;
    // A stored -1 counts as not set: the locale decides, giving 1 here and 0 in the English row
    // below.
    QTest::newRow("-1, Chinese locale") << QByteArray("[General]\nlanguage=-1\n") << chinese << 1 << true;
    QTest::newRow("-1, English locale") << QByteArray("[General]\nlanguage=-1\n") << english << 0 << false;
    QTest::newRow("0 beats a Chinese locale") << QByteArray("[General]\nlanguage=0\n") << chinese << 0 << false;
    QTest::newRow("1 beats an English locale") << QByteArray("[General]\nlanguage=1\n") << english << 1 << true;
    // A number outside 0 and 1 is kept as it is and not replaced by the locale's choice.
    QTest::newRow("2 loads nothing") << QByteArray("[General]\nlanguage=2\n") << chinese << 2 << false;
    // Text is not treated like a missing key, which would give 1 under this locale.
    QTest::newRow("text reads as English") << QByteArray("[General]\nlanguage=chinese\n") << chinese << 0 << false;
}

void ConfigurationTest::resolvesTheLanguage()
{
    QFETCH(QByteArray, ini);
    QFETCH(QLocale, locale);
    QFETCH(bool, chineseTexts);

    // Must precede reloadTranslators(), which looks for the translation folders in the working
    // directory.
    QVERIFY(QDir::setCurrent(buildRoot));
    recreate(ini, locale);
    QTEST(Configuration::language(), "language");

    Configuration::reloadTranslators();
    // One text comes from the program's own translations and one from Qt's, so a row passes only
    // if both are loaded or both are absent.
    const QString program = QCoreApplication::translate("MainWindow", noConnection);
    const QString framework = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCOMPARE(program != QLatin1String(noConnection), chineseTexts);
    QCOMPARE(framework != QLatin1String("Cancel"), chineseTexts);

    // Reading resolves but never writes: a missing file stays missing.
    QCOMPARE(QFile::exists(settingsFile()), !ini.isEmpty());
}

void ConfigurationTest::missingFoldersLeaveTextsUntranslated()
{
    QTemporaryDir empty;
    QVERIFY(QDir::setCurrent(empty.path()));
    // The same contents give Chinese texts in the build folder, so only the missing folders can
    // explain the untranslated text.
    recreate("[General]\nlanguage=1\n", QLocale::c());
    Configuration::reloadTranslators();
    QCOMPARE(QCoreApplication::translate("MainWindow", noConnection), QLatin1String(noConnection));
    // Leaves the temporary folder before `empty` goes out of scope and deletes it.
    QVERIFY(QDir::setCurrent(buildRoot));
}

void ConfigurationTest::savesOnlyOnRequest()
{
    QVERIFY(QDir::setCurrent(buildRoot));
    // With no file and an English locale the language starts at 0, so setting 1 is a real change.
    recreate(QByteArray(), QLocale(QLocale::English));

    // Changing the language without reload neither writes nor retranslates.
    Configuration::setLanguage(1, false);
    QVERIFY(!QFile::exists(settingsFile()));
    QCOMPARE(QCoreApplication::translate("MainWindow", noConnection), QLatin1String(noConnection));

    // The value is already 1 from the call above, so the reload must happen even when the language
    // does not change.
    Configuration::setLanguage(1, true);
    QVERIFY(QCoreApplication::translate("MainWindow", noConnection) != QLatin1String(noConnection));

    Configuration::saveLanguage();
    QSettings stored(settingsFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("language")).toInt(), 1);
    // QSettings maps the [General] section to keys without a group, so an empty list shows that
    // nothing was stored under a named group.
    QCOMPARE(stored.childGroups(), QStringList());

    // The next start reads it back.
    delete Configuration::instance();
    // This locale alone would resolve to 0, so the 1 below can only come from the saved file.
    QLocale::setDefault(QLocale(QLocale::English));
    QCOMPARE(Configuration::language(), 1);
}

QTEST_MAIN(ConfigurationTest)
#include "tst_configuration.moc"
