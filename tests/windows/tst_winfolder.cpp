// How the Windows program tells of its data folder (one it cannot use, notes moved into it): Windows
// paths and words.
#include "core/files/DataFolder.h"
#include "core/win/Win32Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestWinFolder : public QObject {
    Q_OBJECT
private slots:
    void unusableFolder_data();
    void unusableFolder();
    void errorTextEndsOnce();
    void movedNotesTold_data();
    void movedNotesTold();
};

void TestWinFolder::unusableFolder_data()
{
    QTest::addColumn<QString>("inFolder"); // the data folder, under the temporary one
    QTest::addColumn<bool>("named");
    QTest::newRow("a file under its name") << QStringLiteral("file.txt") << false;
    QTest::newRow("a file under its name, named") << QStringLiteral("file.txt") << true;
    QTest::newRow("inside a file") << QStringLiteral("file.txt/Memovane") << false;
}

void TestWinFolder::unusableFolder()
{
    QFETCH(QString, inFolder);
    QFETCH(bool, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = dir.filePath(inFolder);

    const core::FileResult result = core::prepareDataFolder(path, named);
    QVERIFY(!result.ok);
    const QString native = QDir::toNativeSeparators(path);
    QVERIFY2(native.contains(QLatin1Char('\\')), qPrintable(native));
    QVERIFY2(result.error.contains(native), qPrintable(result.error));
    QVERIFY2(!result.error.contains(QDir::fromNativeSeparators(path)), qPrintable(result.error));
    QVERIFY2(!result.error.contains(QLatin1String("mkdir")), qPrintable(result.error));
    QVERIFY2(!result.error.contains(QLatin1String("..")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QLatin1String("MEMOVANE_DATA_DIR")), qPrintable(result.error));
}

// The system's own text ends in a full stop, and the messages end the sentence themselves.
void TestWinFolder::errorTextEndsOnce()
{
    const QString text = core::win::errorText(ERROR_ACCESS_DENIED);
    QVERIFY(!text.isEmpty());
    QVERIFY2(!text.endsWith(QLatin1Char('.')), qPrintable(text));
    QVERIFY2(qt_error_string(ERROR_ACCESS_DENIED).trimmed().startsWith(text), qPrintable(text));
}

void TestWinFolder::movedNotesTold_data()
{
    QTest::addColumn<bool>("dataFolderHoldsNotes");
    QTest::newRow("moved") << false;
    QTest::newRow("left where they are") << true;
}

// The notes kept beside an installed program, moved into the data folder: both folders told as
// Windows writes them.
void TestWinFolder::movedNotesTold()
{
    QFETCH(bool, dataFolderHoldsNotes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin")), data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(data));
    const auto write = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("0\r\n0\r\n0\r\n0\r\n0\r\nnote") > 0;
    };
    QVERIFY(write(bin + QStringLiteral("/Memovane 1.txt")));
    if (dataFolderHoldsNotes)
        QVERIFY(write(data + QStringLiteral("/Memovane 2.txt")));

    const QString notice = core::moveDataFiles(bin, data);
    QCOMPARE(QFileInfo::exists(data + QStringLiteral("/Memovane 1.txt")), !dataFolderHoldsNotes);
    for (const QString &folder : {bin, data}) {
        QVERIFY2(notice.contains(QLatin1Char('"') + QDir::toNativeSeparators(folder) + QLatin1Char('"')), qPrintable(notice));
        QVERIFY2(!notice.contains(QDir::fromNativeSeparators(folder)), qPrintable(notice));
    }
}

QTEST_GUILESS_MAIN(TestWinFolder)
#include "tst_winfolder.moc"
