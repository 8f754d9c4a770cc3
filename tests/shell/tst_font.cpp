// The embedded font stands in for the tab buttons' heavy family.
#include "startup.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

class FontTest : public QObject
{
    Q_OBJECT

private slots:
    void registersAndAnswersToTheTabFamily();
};

void FontTest::registersAndAnswersToTheTabFamily()
{
    const int id = Startup::registerEmbeddedFont();
    QVERIFY(id >= 0);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QVERIFY(!families.isEmpty());

    const QFont tabFont(QString::fromLatin1(Startup::tabFontFamily), 8, QFont::Normal, false);
    QCOMPARE(QFontInfo(tabFont).family(), families.first());

    // Latin and Chinese captions both come out of that one font.
    const QRawFont raw = QRawFont::fromFont(tabFont);
    QVERIFY(raw.supportsCharacter(QLatin1Char('O')));
    QVERIFY(raw.supportsCharacter(QChar(0x5B9E))); // 实
}

QTEST_MAIN(FontTest)
#include "tst_font.moc"
