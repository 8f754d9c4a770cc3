#include "startup.h"

#include "configuration.h"
#include "mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace Startup {

const char tabFontFamily[] = "Alibaba PuHuiTi Heavy";

void setUpApplication()
{
    QApplication::setFont(QFont(QStringLiteral("Arial")));
    registerEmbeddedFont();
}

int registerEmbeddedFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/font/ALIBABA-PUHUITI-HEAVY.ttf"));
    if (id < 0)
        return id;
    // The embedded file is a free CJK font under another family name; the tab buttons ask for
    // the heavy family by name, so point that name at it.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        QFont::insertSubstitution(QString::fromLatin1(tabFontFamily), families.first());
    return id;
}

int runPass()
{
    Configuration::reloadTranslators();
    MainWindow window;
    window.show();
    return QApplication::exec();
}

int runRestartLoop()
{
    int code;
    do {
        code = runPass();
    } while (code != 0);
    return code;
}

} // namespace Startup
