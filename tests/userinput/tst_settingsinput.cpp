// What the user's side of the file system can hand the program at start-up: a settings file
// full of garbage, a configuration folder that cannot be written, and translation files that
// are missing, cut short or not translation files at all. None of it may stop the program;
// the language falls back as documented and the texts stay readable.
#include "configuration.h"
#include "languagedialog.h"
#include "mainwindow.h"
#include "modal.h"
#include "settingsfixture.h"
#include "uartworker.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char noConnection[] = "No connection";

QString programText()
{
    return QCoreApplication::translate("MainWindow", noConnection);
}

QString frameworkText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

const QLocale chinese(QLocale::Chinese, QLocale::China);
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Copies the program's translation folders into `dir` (the working directory the program
// would run in).
bool copyTranslations(const QString &from, const QString &dir)
{
    for (const char *folder : {"language", "translations"}) {
        const QDir source(from + QLatin1Char('/') + QLatin1String(folder));
        if (!QDir(dir).mkpath(QLatin1String(folder)))
            return false;
        for (const QString &name : source.entryList({QStringLiteral("*.qm")}, QDir::Files)) {
            if (!QFile::copy(source.filePath(name), dir + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name))
                return false;
        }
    }
    return true;
}

enum class Damage { Missing, Empty, MagicOnly, Half, AllButLastByte, NoiseAfterMagic, Folder };

// Damages a translation file in place.
bool damage(const QString &path, Damage how)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray whole = file.readAll();
    file.close();
    QByteArray bytes;
    switch (how) {
    case Damage::Missing:
        return QFile::remove(path);
    case Damage::Folder:
        return QFile::remove(path) && QDir().mkdir(path);
    case Damage::Empty:
        break;
    case Damage::MagicOnly:
        bytes = whole.left(16);
        break;
    case Damage::Half:
        bytes = whole.left(whole.size() / 2);
        break;
    case Damage::AllButLastByte:
        bytes = whole.left(whole.size() - 1);
        break;
    case Damage::NoiseAfterMagic: {
        bytes = whole.left(16);
        QRandomGenerator random(16);
        while (bytes.size() < whole.size())
            bytes.append(char(random.bounded(256)));
        break;
    }
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class SettingsInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void garbageSettings_data();
    void garbageSettings();
    void unwritableConfigurationFolder();
    void damagedTranslation_data();
    void damagedTranslation();

private:
    QString buildRoot;
    QString chineseProgramText;
    QString chineseFrameworkText;
};

void SettingsInputTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    buildRoot = QStringLiteral(FOTAVIX_BUILD_ROOT);
    QVERIFY(QDir::setCurrent(buildRoot));
    recreate("[General]\nlanguage=1\n", english);
    Configuration::reloadTranslators();
    chineseProgramText = programText();
    chineseFrameworkText = frameworkText();
    QVERIFY2(chineseProgramText != QLatin1String(noConnection), "translations not built");
    QVERIFY(chineseFrameworkText != QLatin1String("Cancel"));
}

void SettingsInputTest::cleanup()
{
    QVERIFY(QDir::setCurrent(buildRoot));
    const QString folder = QFileInfo(settingsFile()).path();
    if (QFileInfo(folder).isFile())
        QFile::remove(folder);
    QDir(settingsFile()).removeRecursively(); // a settings "file" that was made a folder
    QFile::remove(settingsFile());
    recreate(QByteArray(), english);
}

void SettingsInputTest::cleanupTestCase()
{
    Configuration::setLanguage(0, true);
    QLocale::setDefault(QLocale::c());
}

void SettingsInputTest::garbageSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("language");

    // Unreadable as a whole, or no value under the key: the system's language decides.
    static const char noise[] = "\x00\x01\xff\xfe\x80 garbage\n\x00language=1";
    QTest::newRow("binary noise") << QByteArray(noise, sizeof noise - 1) << chinese << 1;
    QTest::newRow("key without a value") << QByteArray("language") << chinese << 1;
    QTest::newRow("key in another group") << QByteArray("[Other]\nlanguage=0\n") << chinese << 1;
    QTest::newRow("value of an unknown stored type")
        << QByteArray("[General]\nlanguage=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1cQ)\n") << english << 0;
    // Readable, however oddly written.
    QTest::newRow("no group header") << QByteArray("language=1\n") << english << 1;
    QTest::newRow("unclosed group header") << QByteArray("[General\nlanguage=1\n") << english << 1;
    QTest::newRow("blanks around the number") << QByteArray("[General]\nlanguage=  1  \n") << english << 1;
    QTest::newRow("number in quotes") << QByteArray("[General]\nlanguage=\"1\"\n") << english << 1;
    QTest::newRow("the key twice: the last counts") << QByteArray("[General]\nlanguage=1\nlanguage=0\n") << chinese << 0;
    QTest::newRow("Windows line ends") << QByteArray("[General]\r\nlanguage=1\r\n") << english << 1;
    // Not a number: English.
    QTest::newRow("empty value") << QByteArray("[General]\nlanguage=\n") << chinese << 0;
    QTest::newRow("a list") << QByteArray("[General]\nlanguage=1, 2\n") << chinese << 0;
    QTest::newRow("a fraction") << QByteArray("[General]\nlanguage=1.0\n") << chinese << 0;
    QTest::newRow("hexadecimal") << QByteArray("[General]\nlanguage=0x1\n") << chinese << 0;
    QTest::newRow("beyond an int, wrapping to 1") << QByteArray("[General]\nlanguage=4294967297\n") << chinese << 0;
    QTest::newRow("beyond an int, wrapping to -1") << QByteArray("[General]\nlanguage=4294967295\n") << chinese << 0;
    QTest::newRow("a megabyte of digits") << QByteArray("[General]\nlanguage=") + QByteArray(1 << 20, '7') << chinese << 0;
    // Another number: no translation at all.
    QTest::newRow("negative") << QByteArray("[General]\nlanguage=-2\n") << chinese << -2;
}

void SettingsInputTest::garbageSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QLocale, locale);
    QFETCH(int, language);

    recreate(ini, locale);
    QCOMPARE(Configuration::language(), language);
    Configuration::reloadTranslators();
    QCOMPARE(programText(), language == 1 ? chineseProgramText : QString::fromLatin1(noConnection));

    // The garbage does not keep the next choice from being stored.
    Configuration::setLanguage(language == 1 ? 0 : 1, false);
    Configuration::saveLanguage();
    delete Configuration::instance();
    QCOMPARE(Configuration::language(), language == 1 ? 0 : 1);
}

void SettingsInputTest::unwritableConfigurationFolder()
{
    // Running as root, permissions would not stop a write: the folder's path is taken by a
    // plain file instead, so neither the folder nor the settings file can ever be made.
    const QString folder = QFileInfo(settingsFile()).path();
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    recreate(QByteArray(), chinese);
    QCOMPARE(Configuration::language(), 1); // nothing stored: the system's language

    // The user picks English in the Language dialog and restarts at once: it holds for this
    // run, nothing fails, and nothing is written anywhere.
    LanguageDialog dialog;
    dialog.findChild<QComboBox *>(QStringLiteral("languageCombo"))->setCurrentIndex(0);
    QTimer::singleShot(0, &dialog, [&dialog] {
        clickOnNextModal("yesBtn", &dialog);
        dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    QCOMPARE(QApplication::exec(), 1); // the event loop ends for the restart
    QCOMPARE(Configuration::language(), 0);
    QCOMPARE(programText(), QString::fromLatin1(noConnection));
    QVERIFY(QFileInfo(folder).isFile());
    QVERIFY(!QFileInfo::exists(settingsFile()));
    QVERIFY(!UartWorker::instance()->isConnected());

    // The next start has nothing stored to go by.
    delete Configuration::instance();
    QCOMPARE(Configuration::language(), 1);
}

void SettingsInputTest::damagedTranslation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Damage>("how");

    const struct
    {
        const char *name;
        Damage how;
    } damages[] = {{"missing", Damage::Missing},
                   {"empty", Damage::Empty},
                   {"its header only", Damage::MagicOnly},
                   {"cut in half", Damage::Half},
                   {"short of its last byte", Damage::AllButLastByte},
                   {"noise after its header", Damage::NoiseAfterMagic},
                   {"a folder", Damage::Folder}};
    for (const char *file : {"language/language_zh.qm", "translations/qt_zh_TW.qm", "translations/qtbase_zh_TW.qm"}) {
        for (const auto &d : damages)
            QTest::addRow("%s %s", file, d.name) << QString::fromLatin1(file) << d.how;
    }
}

void SettingsInputTest::damagedTranslation()
{
    QFETCH(QString, file);
    QFETCH(Damage, how);

    QTemporaryDir dir;
    QVERIFY(copyTranslations(buildRoot, dir.path()));
    QVERIFY(damage(dir.filePath(file), how));
    QVERIFY(QDir::setCurrent(dir.path()));
    recreate("[General]\nlanguage=1\n", english);
    Configuration::reloadTranslators();

    // Each text is either translated or the English original, whatever the file still holds;
    // a file with no usable header at all translates nothing.
    const bool programFile = file.startsWith(QLatin1String("language/"));
    const QStringList programTexts{QString::fromLatin1(noConnection), chineseProgramText};
    const QStringList frameworkTexts{QStringLiteral("Cancel"), chineseFrameworkText};
    QVERIFY2(programTexts.contains(programText()), qPrintable(programText()));
    QVERIFY2(frameworkTexts.contains(frameworkText()), qPrintable(frameworkText()));
    if (programFile)
        QCOMPARE(frameworkText(), chineseFrameworkText);
    else
        QCOMPARE(programText(), chineseProgramText);
    const bool unusable = how == Damage::Missing || how == Damage::Empty || how == Damage::MagicOnly
                          || how == Damage::Folder;
    if (unusable && programFile)
        QCOMPARE(programText(), QString::fromLatin1(noConnection));

    // A window comes up in whatever the translators give.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(programTexts.contains(window.findChild<QLabel *>(QStringLiteral("deviceLabel"))->text()));
}

QTEST_MAIN(SettingsInputTest)
#include "tst_settingsinput.moc"
