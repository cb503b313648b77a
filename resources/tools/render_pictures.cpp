// Draws an SVG picture at fixed sizes, at build time, so that the program shows its pictures
// without parsing SVG or decoding PNG: Qt's SVG renderer (its library, the icon plugin and what
// parsing leaves behind) and the PNG decoder's pages cost more memory than all the pictures.
//
//   render_pictures PICTURE.svg OUT_DIR WIDTHxHEIGHT...
//
// Writes OUT_DIR/WIDTHxHEIGHT.argb for each size, which must keep the picture's aspect: the pixels
// as premultiplied ARGB words, row by row, in this machine's byte order (the program is built here
// and reads them as they are; the resource compiler compresses them). The name is the size.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_pictures PICTURE.svg OUT_DIR WIDTHxHEIGHT...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const QSize natural = renderer.defaultSize();
    if (!renderer.isValid() || natural.isEmpty()) {
        std::fprintf(stderr, "render_pictures: %s is not a picture\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "render_pictures: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const QStringList wh = QString::fromLatin1(argv[i]).split(QLatin1Char('x'));
        const QSize size(wh.size() == 2 ? wh[0].toInt() : 0, wh.size() == 2 ? wh[1].toInt() : 0);
        if (size.isEmpty()) {
            std::fprintf(stderr, "render_pictures: %s is not a size\n", argv[i]);
            return 2;
        }
        if (natural.scaled(size, Qt::KeepAspectRatio) != size) {
            std::fprintf(stderr, "render_pictures: %s does not keep the aspect of %s\n", argv[i], argv[1]);
            return 2;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString file = QStringLiteral("%1/%2.argb").arg(out, QLatin1String(argv[i]));
        QFile target(file);
        bool written = target.open(QIODevice::WriteOnly);
        for (int y = 0; written && y < image.height(); ++y)
            written = target.write(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4) == image.width() * 4;
        if (!written || !target.flush()) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
