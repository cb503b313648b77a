// Number reading and writing, and the encoding rule of the data files.
#include "core/files/NumberText.h"
#include "core/files/TextCodec.h"

#include <QTest>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void int16_data();
    void int16();
    void realNumber_data();
    void realNumber();
    void encoding_data();
    void encoding();
    void everyLegacyByteSurvives();
    void decodedInPieces_data();
    void decodedInPieces();
    void fileLineEnds_data();
    void fileLineEnds();
};

void TestTextRules::leadingNumber_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << QByteArray("1200") << 1200.0;
    QTest::newRow("negative") << QByteArray("-90") << -90.0;
    QTest::newRow("text after") << QByteArray("3xyz") << 3.0;
    QTest::newRow("fraction") << QByteArray("1537.5") << 1537.5;
    QTest::newRow("leading blanks") << QByteArray("   42 apples") << 42.0;
    QTest::newRow("plus sign") << QByteArray("+7") << 7.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("binary") << QByteArray("\x01\xff\x00" "5", 4) << 0.0;
    QTest::newRow("point fraction") << QByteArray(".5") << 0.5;
}

void TestTextRules::leadingNumber()
{
    QFETCH(QByteArray, line);
    QFETCH(double, value);
    QCOMPARE(core::leadingNumber(QByteArrayView(line)), value);
    QCOMPARE(core::leadingNumber(QStringView(QString::fromLatin1(line))), value);
}

void TestTextRules::int16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<int>("clamped");
    QTest::newRow("2.5 to even") << 2.5 << true << 2 << 2;
    QTest::newRow("3.5 to even") << 3.5 << true << 4 << 4;
    QTest::newRow("-2.5 to even") << -2.5 << true << -2 << -2;
    QTest::newRow("2.4") << 2.4 << true << 2 << 2;
    QTest::newRow("top bound") << 32767.0 << true << 32767 << 32767;
    QTest::newRow("32767.5 rounds out") << 32767.5 << false << 0 << 32767;
    QTest::newRow("bottom bound") << -32768.0 << true << -32768 << -32768;
    QTest::newRow("beyond") << 99999999999.0 << false << 0 << 32767;
    QTest::newRow("below") << -40000.0 << false << 0 << -32768;
}

void TestTextRules::int16()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, rounded);
    QFETCH(int, clamped);
    qint16 out = 0;
    QCOMPARE(core::toInt16(value, &out), fits);
    if (fits)
        QCOMPARE(int(out), rounded);
    QCOMPARE(int(core::clampToInt16(value)), clamped);
}

void TestTextRules::realNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 1530.0 << QByteArray("1530");
    QTest::newRow("negative") << -1200.0 << QByteArray("-1200");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("fraction") << 1537.5 << QByteArray("1537.5");
    QTest::newRow("seven digits") << 1.0 / 3 << QByteArray("0.3333333");
}

void TestTextRules::realNumber()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(core::realNumber(value), text);
    QCOMPARE(core::leadingNumber(QByteArrayView(text)), QByteArray::number(value, 'g', 7).toDouble());
}

void TestTextRules::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("ab\r\ncd") << QByteArray("ab\r\ncd");
    QTest::newRow("western") << QStringLiteral("café €5 – “ok”") << QByteArray("caf\xe9 \x80" "5 \x96 \x93ok\x94");
    QTest::newRow("polish") << QStringLiteral("Zażółć gęślą") << QStringLiteral("Zażółć gęślą").toUtf8();
    QTest::newRow("cyrillic") << QStringLiteral("Привет") << QStringLiteral("Привет").toUtf8();
    QTest::newRow("emoji") << QStringLiteral("milk 🥛") << QStringLiteral("milk 🥛").toUtf8();
    // Windows-1252 bytes that would read back as UTF-8 are written as UTF-8 instead.
    QTest::newRow("looks like utf8") << QStringLiteral("Ã©") << QStringLiteral("Ã©").toUtf8();
}

void TestTextRules::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(core::encodeText(text), bytes);
    QCOMPARE(core::decodeText(bytes), text);
}

void TestTextRules::everyLegacyByteSurvives()
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = core::fromWindows1252(all);
    QCOMPARE(text.size(), all.size());
    QCOMPARE(core::encodeText(text), all);
    QVERIFY(!core::isUtf8WithHighBytes(all));
    QCOMPARE(core::encodeText(core::decodeText(all)), all);
    // Broken UTF-8 among high bytes reads as Windows-1252, byte for byte.
    const QByteArray broken("\xc3\x28 \xe2\x82");
    QCOMPARE(core::encodeText(core::decodeText(broken)), broken);
}

void TestTextRules::decodedInPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The pieces are 64 KiB of the bytes: what lies across their border must read as in one.
    const QByteArray before(64 * 1024 - 1, 'a');
    QTest::newRow("CR LF across a border") << before + "\r\nb";
    QTest::newRow("a lone CR at a border") << before + "\rb";
    QTest::newRow("CR, then CR LF across a border") << before + "\r\r\nb";
    QTest::newRow("a UTF-8 character across a border") << before + QStringLiteral("€ and é").toUtf8();
    QTest::newRow("UTF-8 with a byte order mark") << "\xef\xbb\xbf" + before + QStringLiteral("é\r\n").toUtf8();
    QTest::newRow("Windows-1252") << before + "caf\xe9\r\n\x80";
    QTest::newRow("a border exactly after CR LF") << QByteArray(64 * 1024 - 2, 'a') + "\r\n\r\n";
}

void TestTextRules::decodedInPieces()
{
    QFETCH(QByteArray, bytes);
    QString whole;
    core::decodeDocumentText(bytes, [&](QStringView piece) { whole += piece; });
    QCOMPARE(whole, core::documentText(core::decodeText(bytes)));
}


void TestTextRules::fileLineEnds_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("file");
    const QChar paragraph(0x2029), line(0x2028);
    QTest::newRow("no break") << "one line" << "one line";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("paragraphs") << QString(QStringLiteral("a") + paragraph + "bc" + paragraph + paragraph + "d") << "a\r\nbc\r\n\r\nd";
    QTest::newRow("paragraphs at both ends") << QString(paragraph + QStringLiteral("x") + paragraph) << "\r\nx\r\n";
    QTest::newRow("a line separator among them") << QString(QStringLiteral("a") + paragraph + "b" + line + "c") << "a\r\nb\r\nc";
    QTest::newRow("a line feed among them") << QString(QStringLiteral("a") + paragraph + "b\nc") << "a\r\nb\r\nc";
}

// Every break a text box's text may hold is a CR LF in the file.
void TestTextRules::fileLineEnds()
{
    QFETCH(QString, box);
    QFETCH(QString, file);
    QCOMPARE(core::fileText(box), file);
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
