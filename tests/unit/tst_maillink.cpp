// The mail link: the whole text reaches the mail program as typed, and nothing in it can end the
// body or add header fields.
#include "desktop/MailLink.h"

#include <QTest>
#include <QUrlQuery>

class TestMailLink : public QObject {
    Q_OBJECT
private slots:
    void link_data();
    void link();
};

void TestMailLink::link_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded"); // empty: not spelled out
    QTest::newRow("plain") << QStringLiteral("abc") << QByteArray("mailto:?body=abc");
    QTest::newRow("empty") << QString() << QByteArray("mailto:?body=");
    QTest::newRow("blanks and line breaks")
        << QStringLiteral("two words\r\nnext line") << QByteArray("mailto:?body=two%20words%0D%0Anext%20line");
    QTest::newRow("delimiters") << QStringLiteral("a&b=c#d%e?f+g/h;i") << QByteArray();
    QTest::newRow("header fields") << QStringLiteral("hi&subject=won&cc=x@example.org&body=more") << QByteArray();
    QTest::newRow("escapes already") << QStringLiteral("100%25 sure %0D%0A") << QByteArray();
    QTest::newRow("not ASCII") << QStringLiteral("Zo\u00eb \u0142\u00f3d\u017a \u65e5\u672c \U0001F600") << QByteArray();
    QTest::newRow("quotes") << QStringLiteral("\"quoted\" 'single' <angle> `back`") << QByteArray();
    QTest::newRow("long") << QString(200000, QLatin1Char('&')) << QByteArray();
}

void TestMailLink::link()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    const QUrl url = desktop::mailLink(text);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    const QByteArray bytes = url.toEncoded();
    if (!encoded.isEmpty())
        QCOMPARE(bytes, encoded);

    // Only unreserved characters and escapes after the prefix: no blank, break, "&" or "#" that a
    // launcher or a mail program could read as the end of the body.
    const QByteArray prefix = "mailto:?body=";
    QVERIFY(bytes.startsWith(prefix));
    const QByteArray body = bytes.mid(prefix.size());
    for (char c : body)
        QVERIFY2(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%").contains(c),
                 qPrintable(QStringLiteral("bare '%1' in the link").arg(QLatin1Char(c))));
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(body)), text);

    // What a mail program reads: one field, the body, holding the text.
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems().size(), 1);
    QCOMPARE(query.queryItems().first().first, QStringLiteral("body"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), text);
}

QTEST_APPLESS_MAIN(TestMailLink)
#include "tst_maillink.moc"
