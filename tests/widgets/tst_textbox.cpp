// The text box holds lines ended by LF and hands them out ended by CR LF, as the note files keep them.
#include "platform/Controls.h"

#include <QTest>

class TextBoxLines : public QObject {
    Q_OBJECT
private slots:
    void lineEnds_data();
    void lineEnds();
};

void TextBoxLines::lineEnds_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("CR LF") << "a\r\nb" << "a\nb" << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb" << "a\nb" << "a\r\nb";
    QTest::newRow("lone LF") << "a\nb" << "a\nb" << "a\r\nb";
    QTest::newRow("mixed, at both ends") << "\r\r\n\n\rx\r" << "\n\n\n\nx\n" << "\r\n\r\n\r\n\r\nx\r\n";
    QTest::newRow("CR CR LF") << "a\r\r\nb" << "a\n\nb" << "a\r\n\r\nb";
}

void TextBoxLines::lineEnds()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    platform::TextBox box;
    box.setText(given);
    QCOMPARE(box.toPlainText(), shown);
    QCOMPARE(box.text(), text);
}

QTEST_MAIN(TextBoxLines)
#include "tst_textbox.moc"
