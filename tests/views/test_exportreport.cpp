/*
 * Runs one scenario against four kinds of record view: export with no records, then to a folder
 * that does not exist, then to a usable one. Each export blocks in a modal message, so the answer
 * is scheduled beforehand and the message text is handed back for comparison. The same view and
 * temporary folder serve all three attempts, so their order matters.
 */
#include "modal.h"
#include "viewfactory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Saving a view's records: nothing without records, and the outcome told to the user.
class TestExportReport : public QObject
{
    Q_OBJECT

private:
    static void exportFrom(ViewUnderTest &view, ViewKind kind, const QString &dir)
    {
        // The casts are unchecked: kind must be the one the view was made with. QFAIL expands to a
        // bare return, which is why this helper returns void.
        switch (kind) {
        case ViewKind::Opm: static_cast<OpmForm *>(view.widget())->exportReport(dir); break;
        case ViewKind::Partial: static_cast<PartialOpmForm *>(view.widget())->exportReport(dir); break;
        case ViewKind::Pon: static_cast<PonOpmForm *>(view.widget())->exportReport(dir); break;
        case ViewKind::XGPon: static_cast<XGPonForm *>(view.widget())->exportReport(dir); break;
        case ViewKind::MultiWave: QFAIL("the multi-wave view has no report");
        }
    }

    // Exports and answers the message; returns its text.
    static QString exportAndAnswer(ViewUnderTest &view, ViewKind kind, const QString &dir)
    {
        // Stays as it is if no dialog comes up before the export returns, so the caller's
        // comparison fails with a readable text.
        QString shown = QStringLiteral("(no message)");
        // Must be armed before the export, whose dialog runs its own event loop; the polling timer
        // fires inside that loop.
        whenModal([&](QWidget *dialog) {
            shown = messageText(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        exportFrom(view, kind, dir);
        return shown;
    }

private slots:
    void outcomes_data()
    {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("OpmForm") << ViewKind::Opm << "-Single.xlsx";
        QTest::newRow("PartialOpmForm") << ViewKind::Partial << "-Single.xlsx";
        QTest::newRow("PonOpmForm") << ViewKind::Pon << "-PON.xlsx";
        QTest::newRow("XGPonForm") << ViewKind::XGPon << "-XG-PON.xlsx";
    }

    void outcomes()
    {
        QFETCH(ViewKind, kind);
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto view = makeView(kind);

        QCOMPARE(exportAndAnswer(*view, kind, dir.path()), QStringLiteral("Save Fail,No Data!"));
        QVERIFY(QDir(dir.path()).isEmpty());

        for (int n = 1; n <= 150; ++n)
            view->append(n);
        // Never created, so the export has to fail, and it must not make the folder itself.
        const QString missing = dir.filePath(QStringLiteral("gone"));
        QCOMPARE(exportAndAnswer(*view, kind, missing), QStringLiteral("Failed to export report"));
        QVERIFY(!QFileInfo::exists(missing));

        QCOMPARE(exportAndAnswer(*view, kind, dir.path()), QStringLiteral("Report exported"));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Exactly one file also shows that the two failed attempts left nothing here.
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().endsWith(suffix), qPrintable(files.first()));
        // Saving changes nothing in the view.
        QCOMPARE(view->count(), 150);
        QCOMPARE(view->logic()->currentPage(), 1);
    }
};

QTEST_MAIN(TestExportReport)
#include "test_exportreport.moc"
