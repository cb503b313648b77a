#include "core/FileSwap.h"

#include <QtTest>

namespace {
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
} // namespace

class TestFileSwap : public QObject {
    Q_OBJECT

private slots:
    void swap_data()
    {
        QTest::addColumn<QByteArray>("before"); // at the target; "<none>" for no file
        QTest::addColumn<int>("how");
        QTest::addColumn<QByteArray>("leftUnderTemporary");
#ifdef Q_OS_WIN
        QTest::newRow("a file there: replaced, as Windows swaps no names")
            << QByteArray("seen or not") << int(core::Swap::Replaced) << QByteArray("<none>");
#else
        QTest::newRow("a file there: the two swap") << QByteArray("seen or not") << int(core::Swap::Exchanged)
                                                    << QByteArray("seen or not");
#endif
        QTest::newRow("no file: the new one takes the name") << QByteArray("<none>") << int(core::Swap::Placed)
                                                              << QByteArray("<none>");
    }

    void swap()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, how);
        QFETCH(QByteArray, leftUnderTemporary);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Memovane 3.txt"));
        const QString temporary = dir.filePath(QStringLiteral(".Memovane 3.txt.saving"));
        if (before != "<none>")
            put(target, before);
        put(temporary, "new");
        QCOMPARE(int(core::swapIntoPlace(QFile::encodeName(temporary), QFile::encodeName(target))), how);
        QCOMPARE(get(target), QByteArray("new"));
        QCOMPARE(get(temporary), leftUnderTemporary);
    }

    void failureLeavesBoth()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Memovane 3.txt"));
        put(target, "old");
        const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral(".none")));
        QCOMPARE(core::swapIntoPlace(missing, QFile::encodeName(target)), core::Swap::Failed);
        QCOMPARE(errno, ENOENT);
        QCOMPARE(get(target), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestFileSwap)
#include "tst_fileswap.moc"
