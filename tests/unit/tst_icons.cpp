// The pictures are drawn at build time at the sizes the windows show them; the program reads
// them without SVG or any image plugin.
#include "desktop/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

int longSide(QSize s) { return qMax(s.width(), s.height()); }

} // namespace

class TestIcons : public QObject {
    Q_OBJECT

private slots:
    void resourcesMatchTheList();
    void drawnAtEachSize_data();
    void drawnAtEachSize();
    void windowIconsHaveTwoSizes();
    void noPictureLoadsARenderer();
};

// Catches a picture added without a test row, and a row whose picture was renamed away.
void TestIcons::resourcesMatchTheList()
{
    QStringList found = QDir(QStringLiteral(":/pictures")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    found.sort();
    QStringList expected = kIconNames;
    expected.sort();
    QCOMPARE(found, expected);
}

void TestIcons::drawnAtEachSize_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : kIconNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TestIcons::drawnAtEachSize()
{
    QFETCH(QString, name);
    const QIcon icon = desktop::picture(name.toLatin1().constData());
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(!sizes.isEmpty(), qPrintable(name));
    for (const QSize drawn : sizes) {
        QVERIFY2(!drawn.isEmpty(), qPrintable(name));
        // Asked for at its own size, at scale 1, and at half of it on a scale-2 screen.
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(drawn / ratio, ratio);
            QCOMPARE(pixmap.size(), drawn);
            QVERIFY2(opaquePixels(pixmap.toImage()) > 0, qPrintable(QStringLiteral("%1 blank at %2").arg(name).arg(longSide(drawn))));
        }
        // Between two drawings the larger one is scaled down into the request; never larger.
        const QSize between = drawn - QSize(1, 1);
        const QPixmap smaller = icon.pixmap(between);
        QVERIFY(smaller.width() <= between.width() && smaller.height() <= between.height());
        QVERIFY(longSide(smaller.size()) >= longSide(between) - 1);
    }
    // Larger than every drawing: the largest, as Qt's icons do.
    const QPixmap huge = icon.pixmap(QSize(1000, 1000));
    QCOMPARE(longSide(huge.size()), longSide(sizes.last()));
    // A disabled button's picture is drawn differently, at the same size.
    const QSize first = sizes.first();
    const QImage normal = icon.pixmap(first).toImage();
    const QImage disabled = icon.pixmap(first, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), normal.size());
    QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32) != normal.convertToFormat(QImage::Format_ARGB32));
}

// Every size an icon has is sent to the window manager with each window.
void TestIcons::windowIconsHaveTwoSizes()
{
    for (const char *name : {"memovane", "note", "archive-window"}) {
        const QList<QSize> sizes = desktop::windowPicture(name).availableSizes();
        QCOMPARE(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    }
    QVERIFY(desktop::picture("memovane").availableSizes().size() > 2); // the tray's sizes too
}

void TestIcons::noPictureLoadsARenderer()
{
    for (const QString &name : kIconNames) {
        const QIcon icon = desktop::picture(name.toLatin1().constData());
        icon.pixmap(QSize(22, 22));
        icon.pixmap(QSize(22, 22), QIcon::Disabled);
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"libQt6Svg", "/imageformats/", "/iconengines/"})
        QVERIFY2(!mapped.contains(library), library);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
