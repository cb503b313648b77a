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
#include <memory>

namespace desktop {
namespace {

int longSide(QSize s) { return qMax(s.width(), s.height()); }

// One picture's drawings, their sizes known from the names, each read the first time it is
// needed; shared by every icon of that picture (the full one, the window's).
struct Drawings {
    QString folder;
    QList<QSize> sizes; // ascending by the long side

    const QPixmap &pixmap(QSize size)
    {
        auto it = read.find(longSide(size));
        if (it == read.end())
            it = read.insert(longSide(size), QPixmap::fromImage(readPixels(size)));
        return *it;
    }

private:
    // Premultiplied ARGB words, as the build drew them on this machine.
    QImage readPixels(QSize size) const
    {
        QFile file(QStringLiteral("%1%2x%3.argb").arg(folder).arg(size.width()).arg(size.height()));
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        const QByteArray bytes = file.readAll();
        const qsizetype row = qsizetype(size.width()) * 4;
        if (bytes.size() != row * size.height())
            return QImage();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(image.scanLine(y), bytes.constData() + y * row, size_t(row));
        return image;
    }

    QHash<int, QPixmap> read; // by the long side: no two drawings of a picture share one
};

// Qt's own engine for icon files would read every file at once, and ask every image plugin
// whether it knows the format.
class DrawnPicture : public QIconEngine {
public:
    DrawnPicture(std::shared_ptr<Drawings> drawings, QList<QSize> sizes)
        : m_drawings(std::move(drawings)), m_sizes(std::move(sizes))
    {
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap pixmap = m_drawings->pixmap(sizeFor(size));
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
        const QSize drawn = sizeFor(size);
        return drawn.width() > size.width() || drawn.height() > size.height()
                   ? drawn.scaled(size, Qt::KeepAspectRatio)
                   : drawn;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QIconEngine *clone() const override { return new DrawnPicture(*this); }
    QString key() const override { return QStringLiteral("DrawnPicture"); }
    bool isNull() override { return m_sizes.isEmpty(); }

private:
    // The smallest drawing whose long side covers the request's, else the largest.
    QSize sizeFor(const QSize &size) const
    {
        const auto it = std::find_if(m_sizes.cbegin(), m_sizes.cend(),
                                     [wanted = longSide(size)](QSize s) { return longSide(s) >= wanted; });
        return it != m_sizes.cend() ? *it : m_sizes.last();
    }

    std::shared_ptr<Drawings> m_drawings;
    QList<QSize> m_sizes;
    QHash<quint64, QPixmap> m_derived; // scaled down, or drawn disabled
};

// Held only by the icons made of them, so the splash's logo goes with the splash.
std::shared_ptr<Drawings> drawingsOf(const char *name)
{
    static auto *known = new QHash<QByteArray, std::weak_ptr<Drawings>>;
    std::weak_ptr<Drawings> &slot = (*known)[QByteArray(name)];
    if (std::shared_ptr<Drawings> drawings = slot.lock())
        return drawings;
    auto drawings = std::make_shared<Drawings>();
    drawings->folder = QStringLiteral(":/pictures/%1/").arg(QLatin1String(name));
    for (const QString &file : QDir(drawings->folder).entryList(QDir::Files)) {
        const QStringList wh = QStringView(file).chopped(5).toString().split(QLatin1Char('x')); // "WxH.argb"
        const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
        if (!size.isEmpty())
            drawings->sizes << size;
    }
    std::sort(drawings->sizes.begin(), drawings->sizes.end(),
              [](QSize a, QSize b) { return longSide(a) < longSide(b); });
    slot = drawings;
    return drawings;
}

QIcon drawn(const char *name, bool windowSizesOnly)
{
    std::shared_ptr<Drawings> drawings = drawingsOf(name);
    QList<QSize> sizes = drawings->sizes;
    if (windowSizesOnly)
        sizes.removeIf([](QSize s) { return s != QSize(16, 16) && s != QSize(32, 32); });
    return sizes.isEmpty() ? QIcon() : QIcon(new DrawnPicture(std::move(drawings), sizes));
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
