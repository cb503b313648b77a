// Draws an SVG picture at fixed sizes, at build time, so that the program shows its pictures
// without parsing SVG or decoding PNG: Qt's SVG renderer (its library, the icon plugin and what
// parsing leaves behind) and the PNG decoder's pages cost more memory than all the pictures.
//
//   render_pictures PICTURE.svg OUT_DIR SIDE...
//
// Writes OUT_DIR/SIDE.argb for each SIDE: the picture's long side drawn SIDE device pixels long,
// its aspect kept. The file is the width and height (32 bits each), then the pixels as
// premultiplied ARGB words, row by row, all in this machine's byte order: the program is built
// here and reads them as they are (the resource compiler compresses them).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_pictures PICTURE.svg OUT_DIR SIDE...\n");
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
        const int side = std::atoi(argv[i]);
        if (side <= 0) {
            std::fprintf(stderr, "render_pictures: %s is not a size\n", argv[i]);
            return 2;
        }
        QImage image(natural.scaled(side, side, Qt::KeepAspectRatio), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString file = QStringLiteral("%1/%2.argb").arg(out).arg(side);
        QFile target(file);
        const quint32 header[2] = {quint32(image.width()), quint32(image.height())};
        bool written = target.open(QIODevice::WriteOnly)
                       && target.write(reinterpret_cast<const char *>(header), sizeof header) == sizeof header;
        for (int y = 0; written && y < image.height(); ++y)
            written = target.write(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4) == image.width() * 4;
        if (!written || !target.flush()) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
