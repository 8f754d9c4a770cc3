// The Chinese interface: every text that the shell's windows show is translated, the fixed
// texts (tab "FTTx", sampling presets, baud rates, version, language names) stay as they are,
// and the catalogue has a finished translation for each of its entries.
#include "aboutdialog.h"
#include "configuration.h"
#include "connectdialog.h"
#include "languagedialog.h"
#include "mainwindow.h"
#include "menuwidget.h"
#include "messagedialog.h"
#include "settimedialog.h"
#include "uart.h"
#include "uartworker.h"
#include "workerthread.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Texts that are the same in every language.
const QStringList fixedTexts{
    // Tab caption, sampling presets, baud rates.
    "FTTx", "0.5s", "1s", "2s", "5s", "10s", "30s", "60s", "1m", "5m", "10m", "15m", "30m", "60m", "120m",
    "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600", "115200",
    // About dialog, language names.
    "Version ", "0.0.0.V", "English", QString::fromUtf8("中文")};

// Translated all the same, but Latin in Chinese too: the product and a standard's name, and
// the design values that code replaces before they are seen (clock, countdown, message text).
const QStringList latinTranslations{"Fotavix", "XG-PON", "2020/8/17 13:20", "0s", "TextLabel"};

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// Every text the widget and its children show (labels, buttons, combo items), except inside
// `skip` (the record views and the chart, which carry their own texts).
QStringList shownTexts(QWidget *root, QWidget *skip = nullptr)
{
    QStringList out;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (skip && (w == skip || skip->isAncestorOf(w)))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            out << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            out << button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        }
    }
    out.removeAll(QString());
    return out;
}

using Build = std::function<QWidget *()>;

} // namespace

Q_DECLARE_METATYPE(Build)

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void chineseForms_data();
    void chineseForms();
    void catalogueIsComplete();
};

void TranslationsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir::setCurrent(QStringLiteral(FOTAVIX_BUILD_ROOT))); // ./language
    Configuration::setLanguage(1, true);
    QVERIFY(hasChinese(QCoreApplication::translate("MainWindow", "No connection")));
}

void TranslationsTest::cleanupTestCase()
{
    Configuration::setLanguage(0, true);
    // The main window started the worker; let it settle before the process ends.
    WorkerThread::releasePort();
}

void TranslationsTest::chineseForms_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QStringList>("fixed"); // fixed texts the form must show unchanged

    QTest::newRow("main window") << Build([] { return new MainWindow; })
                                 << QStringList{"FTTx", "0.5s", "60s", "1m", "120m"};
    QTest::newRow("Connect") << Build([] {
        Uart::portNames = QStringList{QStringLiteral("ttyUSB0")};
        auto *dialog = new ConnectDialog;
        dialog->loadPorts();
        return dialog;
    }) << QStringList{"600", "9600", "115200"};
    QTest::newRow("About") << Build([] { return new AboutDialog; }) << QStringList{"Version ", "0.0.0.V"};
    QTest::newRow("Language") << Build([] { return new LanguageDialog; })
                              << QStringList{"English", QString::fromUtf8("中文")};
    QTest::newRow("Set time") << Build([] { return new SetTimeDialog; }) << QStringList();
    QTest::newRow("menu") << Build([] { return new MenuWidget; }) << QStringList();
    QTest::newRow("message") << Build([] { return new MessageDialog; }) << QStringList();
}

void TranslationsTest::chineseForms()
{
    QFETCH(Build, build);
    QFETCH(QStringList, fixed);

    std::unique_ptr<QWidget> form(build());
    const QStringList texts = shownTexts(form.get(), form->findChild<QWidget *>(QStringLiteral("pagesWidget")));
    QVERIFY(!texts.isEmpty());
    for (const QString &text : texts) {
        if (text.startsWith(QLatin1String("ttyUSB")))
            continue; // a port name
        QVERIFY2(hasChinese(text) || fixedTexts.contains(text) || latinTranslations.contains(text),
                 qPrintable(QStringLiteral("untranslated: \"%1\"").arg(text)));
    }
    for (const QString &text : fixed)
        QVERIFY2(texts.contains(text), qPrintable(QStringLiteral("fixed text changed: \"%1\"").arg(text)));
}

void TranslationsTest::catalogueIsComplete()
{
    QFile file(QStringLiteral(FOTAVIX_SOURCE_ROOT "/language/language_zh.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader ts(&file);
    QString context;
    QString source;
    int entries = 0;
    while (!ts.atEnd()) {
        if (ts.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (ts.name() == QLatin1String("name")) {
            context = ts.readElementText();
        } else if (ts.name() == QLatin1String("source")) {
            source = ts.readElementText();
            QVERIFY2(!fixedTexts.contains(source),
                     qPrintable(QStringLiteral("fixed text marked for translation: %1 \"%2\"").arg(context, source)));
        } else if (ts.name() == QLatin1String("translation")) {
            const QString what = context + QStringLiteral(" \"") + source + QLatin1Char('"');
            QVERIFY2(ts.attributes().value(QLatin1String("type")).isEmpty(), qPrintable(QStringLiteral("unfinished: ") + what));
            QVERIFY2(!ts.readElementText().isEmpty(), qPrintable(QStringLiteral("empty: ") + what));
            ++entries;
        }
    }
    QVERIFY2(!ts.hasError(), qPrintable(ts.errorString()));
    QVERIFY(entries > 0);
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
