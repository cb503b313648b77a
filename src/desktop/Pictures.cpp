#include "desktop/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstring>

namespace desktop {
namespace {

// One picture's drawings, each read the first time a size needs it. (Qt's own engine for icon
// files reads every file at once, and asks every image plugin whether it knows the format.)
class DrawnPicture : public QIconEngine {
public:
    DrawnPicture(const QString &folder, QList<int> sides) : m_folder(folder), m_sides(std::move(sides))
    {
        std::sort(m_sides.begin(), m_sides.end());
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = sideFor(size);
        QPixmap pixmap = drawnAt(side);
        const bool smaller = pixmap.width() > size.width() || pixmap.height() > size.height();
        if (!smaller && mode != QIcon::Disabled && mode != QIcon::Selected)
            return pixmap;
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 2) | quint64(mode);
        if (auto it = m_derived.constFind(key); it != m_derived.cend())
            return *it;
        if (smaller)
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // As Qt draws a disabled or selected icon file: through the style.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        m_derived.insert(key, pixmap);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QSize drawn = drawnAt(sideFor(size)).size();
        return drawn.width() > size.width() || drawn.height() > size.height()
                   ? drawn.scaled(size, Qt::KeepAspectRatio)
                   : drawn;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : std::as_const(m_sides))
            sizes << drawnAt(side).size();
        return sizes;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QIconEngine *clone() const override { return new DrawnPicture(*this); }
    QString key() const override { return QStringLiteral("DrawnPicture"); }
    bool isNull() override { return m_sides.isEmpty(); }

private:
    // The smallest drawing whose long side covers the request's, else the largest.
    int sideFor(const QSize &size) const
    {
        const int wanted = qMax(size.width(), size.height());
        const auto it = std::lower_bound(m_sides.cbegin(), m_sides.cend(), wanted);
        return it != m_sides.cend() ? *it : m_sides.last();
    }

    const QPixmap &drawnAt(int side)
    {
        auto it = m_drawn.find(side);
        if (it == m_drawn.end())
            it = m_drawn.insert(side, QPixmap::fromImage(readPixels(QStringLiteral("%1%2.argb").arg(m_folder).arg(side))));
        return *it;
    }

    // Width and height, then premultiplied ARGB words, as the build drew them on this machine.
    static QImage readPixels(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        const QByteArray bytes = file.readAll();
        quint32 dims[2] = {0, 0};
        if (bytes.size() >= qsizetype(sizeof dims))
            std::memcpy(dims, bytes.constData(), sizeof dims);
        if (dims[0] == 0 || dims[1] == 0 || dims[0] > 1024 || dims[1] > 1024
            || bytes.size() != qsizetype(sizeof dims + dims[0] * dims[1] * 4))
            return QImage();
        QImage image{int(dims[0]), int(dims[1]), QImage::Format_ARGB32_Premultiplied};
        const char *pixels = bytes.constData() + sizeof dims;
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), pixels + qsizetype(y) * image.width() * 4, size_t(image.width()) * 4);
        return image;
    }

    QString m_folder;
    QList<int> m_sides;
    QHash<int, QPixmap> m_drawn;
    QHash<quint64, QPixmap> m_derived; // scaled down, or drawn disabled

};

QIcon drawn(const char *name, bool windowSizesOnly)
{
    const QString folder = QStringLiteral(":/pictures/%1/").arg(QLatin1String(name));
    QList<int> sides;
    for (const QString &file : QDir(folder).entryList(QDir::Files)) {
        const int side = QStringView(file).chopped(5).toInt(); // "<side>.argb"
        if (side > 0 && (!windowSizesOnly || side == 16 || side == 32))
            sides << side;
    }
    return sides.isEmpty() ? QIcon() : QIcon(new DrawnPicture(folder, sides));
}

QIcon shared(QHash<QByteArray, QIcon> &icons, const char *name, bool windowSizesOnly)
{
    auto it = icons.find(QByteArray(name));
    if (it == icons.end())
        it = icons.insert(QByteArray(name), drawn(name, windowSizesOnly));
    return *it;
}

} // namespace

// Never destroyed: static destruction would run after the application is gone.
QIcon picture(const char *name)
{
    static auto *icons = new QHash<QByteArray, QIcon>;
    return shared(*icons, name, false);
}

QIcon unsharedPicture(const char *name)
{
    return drawn(name, false);
}

QIcon windowPicture(const char *name)
{
    static auto *icons = new QHash<QByteArray, QIcon>;
    return shared(*icons, name, true);
}

} // namespace desktop
