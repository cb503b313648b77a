// The one rule a find compares by, and the archive looked through for a word a piece at a time.
#include "core/archive/ArchiveFile.h"
#include "core/archive/ArchiveSearch.h"
#include "core/files/TextCodec.h"
#include "core/find/WordFinder.h"
#include "support/DataDir.h"

#include <QTest>

using namespace std::chrono_literals;

class TestWordFinder : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void bothEncodings_data();
    void bothEncodings();
    void span_data();
    void span();
    void acrossPieces();
    void archiveNewestFirst();
    void archiveInSteps();
    void archiveChangedUnderSearch();
    void archiveStopsAtBrokenRecord();
};

void TestWordFinder::rule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");
    QTest::newRow("case") << u"Buy MILK today"_qs << u"milk"_qs << true;
    QTest::newRow("accents in the text") << u"Crème brûlée"_qs << u"creme brulee"_qs << true;
    QTest::newRow("accents in the word") << u"creme brulee"_qs << u"CRÈME BRÛLÉE"_qs << true;
    QTest::newRow("decomposed text") << u"cafe\u0301 au lait"_qs << u"café"_qs << true;
    QTest::newRow("another letter") << u"Crème"_qs << u"crane"_qs << false;
    // toCaseFolded folds one character into one: ß stays itself, the capital ẞ becomes it.
    QTest::newRow("sharp s is no ss") << u"Straße"_qs << u"strasse"_qs << false;
    QTest::newRow("capital sharp s") << u"STRAẞE"_qs << u"straße"_qs << true;
    QTest::newRow("ss in capitals") << u"STRASSE"_qs << u"strasse"_qs << true;
    QTest::newRow("greek final sigma") << u"ΛΟΓΟΣ"_qs << u"λόγος"_qs << true;
    QTest::newRow("greek sigma mid-word") << u"λόγος"_qs << u"ΛΌΓΟΣ"_qs << true;
    QTest::newRow("cyrillic case") << u"МОСКВА"_qs << u"москва"_qs << true;
    QTest::newRow("cyrillic yo as ye") << u"Ёлка"_qs << u"елка"_qs << true;
    // The breve is a mark like any other: short i finds i.
    QTest::newRow("cyrillic short i") << u"мой"_qs << u"мои"_qs << true;
    QTest::newRow("dotted capital I") << u"İstanbul"_qs << u"istanbul"_qs << true;
    QTest::newRow("ligature") << u"the ﬁle"_qs << u"file"_qs << true;
    QTest::newRow("full width") << u"ＡＢＣ"_qs << u"abc"_qs << true;
    QTest::newRow("beyond the BMP") << u"a 🐈 here"_qs << u"🐈"_qs << true;
    QTest::newRow("no match across a line break") << u"buy\r\nmilk"_qs << u"buy milk"_qs << false;
    QTest::newRow("within one line") << u"first\r\nbuy milk\r\n"_qs << u"buy milk"_qs << true;
    QTest::newRow("empty word") << u"anything"_qs << QString() << false;
    QTest::newRow("blanks alone") << u"a  b"_qs << u"  "_qs << false;
    QTest::newRow("marks alone") << u"e\u0301"_qs << u"\u0301"_qs << false;
}

void TestWordFinder::rule()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, found);
    core::WordFinder finder(word);
    QCOMPARE(finder.isIn(text), found);
    QCOMPARE(finder.firstIn(text).isFound(), found);
}

void TestWordFinder::bothEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252") << QByteArray("R\xe9sum\xe9 \x80 5");
    QTest::newRow("UTF-8") << QByteArray("R\xc3\xa9sum\xc3\xa9 \xe2\x82\xac 5");
}

void TestWordFinder::bothEncodings()
{
    QFETCH(QByteArray, bytes);
    const QString text = core::decodeText(bytes);
    QVERIFY(core::WordFinder(u"RESUME").isIn(text));
    QVERIFY(core::WordFinder(u"€ 5").isIn(text));
}

void TestWordFinder::span_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("selected");
    QTest::newRow("plain") << u"Buy milk"_qs << u"MILK"_qs << u"milk"_qs;
    // The accent after the last letter goes with the match.
    QTest::newRow("trailing mark") << u"un cafe\u0301!"_qs << u"cafe"_qs << u"cafe\u0301"_qs;
    QTest::newRow("ligature") << u"a ﬁle"_qs << u"file"_qs << u"ﬁle"_qs;
    QTest::newRow("surrogates") << u"x🐈y"_qs << u"🐈y"_qs << u"🐈y"_qs;
    QTest::newRow("at the end") << u"Ёлка"_qs << u"ка"_qs << u"ка"_qs;
}

void TestWordFinder::span()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, selected);
    const core::FoundSpan found = core::WordFinder(word).firstIn(text);
    QVERIFY(found.isFound());
    QCOMPARE(text.sliced(found.from, found.length), selected);
}

void TestWordFinder::acrossPieces()
{
    core::WordFinder finder(u"plumber");
    finder.beginPieces();
    QVERIFY(!finder.takePiece(u"call the PLU"));
    QVERIFY(finder.takePiece(u"MBER now"));
    finder.beginPieces();
    QVERIFY(!finder.takePiece(u"call the plu"));
    QVERIFY(!finder.takePiece(u"s"));
    QVERIFY(!finder.takePiece(u"mber"));
}

namespace {
const core::NoteRecord Record{3, 1, 2, 800, -60};

// Records newest first, each with its own text.
QByteArray archiveOf(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += core::formatRecord(u"3/5/24 at 2:07:37 PM"_qs, Record, text);
    return bytes;
}

QList<int> searchAll(core::ArchiveSearch &search)
{
    while (search.step(10ms)) {
    }
    return search.found();
}
} // namespace

void TestWordFinder::archiveNewestFirst()
{
    testsupport::DataDir dir;
    // A Windows-1252 record and a UTF-8 one (the Cyrillic cannot be held otherwise); the deletion
    // line and the values are not looked in.
    QByteArray bytes = archiveOf({u"Crème brûlée"_qs, u"nothing\r\nhere 800"_qs});
    bytes += archiveOf({u"Ёлка\r\nand a crème"_qs, u"x"_qs});
    dir.write(u"Memovane Archive.txt"_qs, bytes);
    core::ArchiveSearch search(dir.folder());
    search.start(u"CREME");
    QCOMPARE(searchAll(search), (QList<int>{1, 3}));
    QVERIFY(search.isDone());
    search.start(u"800");
    QCOMPARE(searchAll(search), QList<int>{2});
    search.start(u"PM");
    QCOMPARE(searchAll(search), QList<int>{});
}

void TestWordFinder::archiveInSteps()
{
    testsupport::DataDir dir;
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << (i % 1000 == 999 ? u"the rare word"_qs : u"common text %1"_qs.arg(i));
    dir.write(u"Memovane Archive.txt"_qs, archiveOf(texts));
    core::ArchiveSearch search(dir.folder());
    search.start(u"rare");
    // A step with no time to spare still reads on: 64 records at least.
    int steps = 0;
    while (search.step(0ns))
        ++steps;
    QVERIFY2(steps > 10, qPrintable(QString::number(steps)));
    QCOMPARE(search.found(), (QList<int>{1000, 2000, 3000}));
}

void TestWordFinder::archiveChangedUnderSearch()
{
    testsupport::DataDir dir;
    QStringList texts(2000, u"plain"_qs);
    texts[1500] = u"needle"_qs;
    dir.write(u"Memovane Archive.txt"_qs, archiveOf(texts));
    core::ArchiveSearch search(dir.folder());
    search.start(u"needle");
    QVERIFY(search.step(0ns));
    QVERIFY(search.found().isEmpty());
    // A deletion puts a record in front: every place moves by one.
    dir.write(u"Memovane Archive.txt"_qs, archiveOf({u"a needle too"_qs}) + archiveOf(texts));
    QCOMPARE(searchAll(search), (QList<int>{1, 1502}));
    QCOMPARE(search.restarts(), 1);
}

void TestWordFinder::archiveStopsAtBrokenRecord()
{
    testsupport::DataDir dir;
    dir.write(u"Memovane Archive.txt"_qs,
              archiveOf({u"word one"_qs}) + QByteArray("cut\r\n1\r\n99999\r\n") + archiveOf({u"word two"_qs}));
    core::ArchiveSearch search(dir.folder());
    search.start(u"word");
    QCOMPARE(searchAll(search), QList<int>{1});
    QFile::remove(dir.file(u"Memovane Archive.txt"_qs));
    search.start(u"word");
    QCOMPARE(searchAll(search), QList<int>{});
}

QTEST_GUILESS_MAIN(TestWordFinder)
#include "tst_wordfinder.moc"
