// Every picture is compiled into the core library and must draw through the SVG icon engine.
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTest>

namespace {

const QStringList kIconNames = {
    "memovane", "note", "archive", "color", "size", "delete", "save", "email",
    "previous", "next", "recover", "empty", "exit", "archive-window", "logo",
};

int opaquePixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                ++count;
    return count;
}

} // namespace

class tst_icons : public QObject {
    Q_OBJECT

private slots:
    void resourcesMatchTheList();
    void rendersAtEachSize_data();
    void rendersAtEachSize();
};

// Catches a picture added to the resources without a test row, and a row whose file was renamed away.
void tst_icons::resourcesMatchTheList()
{
    QStringList found;
    QDirIterator it(":/icons", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    QStringList expected;
    for (const QString &name : kIconNames)
        expected << QStringLiteral(":/icons/%1.svg").arg(name);
    expected.sort();
    QCOMPARE(found, expected);
}

void tst_icons::rendersAtEachSize_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &name : kIconNames)
        QTest::newRow(qPrintable(name)) << QStringLiteral(":/icons/%1.svg").arg(name);
}

void tst_icons::rendersAtEachSize()
{
    QFETCH(QString, path);
    const QIcon icon(path);
    QVERIFY(!icon.isNull());

    struct Request {
        int side;
        qreal ratio;
    };
    // 32 and 64 logical pixels, and 32 on a scale-2 screen as the buttons will ask for it.
    for (const Request r : {Request{32, 1.0}, Request{64, 1.0}, Request{32, 2.0}}) {
        const QPixmap pixmap = icon.pixmap(QSize(r.side, r.side), r.ratio);
        QVERIFY2(!pixmap.isNull(), qPrintable(QStringLiteral("%1 px at %2").arg(r.side).arg(r.ratio)));
        const int device = qRound(r.side * r.ratio);
        // Pictures keep their aspect: the long side fills the request.
        QCOMPARE(qMax(pixmap.width(), pixmap.height()), device);
        QVERIFY(pixmap.width() <= device && pixmap.height() <= device);
        QVERIFY2(opaquePixels(pixmap.toImage()) > 0,
                 qPrintable(QStringLiteral("%1 is blank at %2 px x %3").arg(path).arg(r.side).arg(r.ratio)));
    }
}

QTEST_MAIN(tst_icons)
#include "tst_icons.moc"
