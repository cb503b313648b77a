#include "desktop/InstanceAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace desktop {

QString instanceKey(const QString &dataDirectory)
{
    const QFileInfo info(dataDirectory);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    // One folder, however its name is cased.
    canonical = canonical.toLower();
#endif
    const QByteArray input = canonical.toUtf8() + '\n' + userIdentity();
    const QByteArray hex = QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("memovane-") + QString::fromLatin1(hex);
}

QString instanceAddress(const QString &dataDirectory)
{
    const QString dir = instanceDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + instanceKey(dataDirectory);
}

} // namespace desktop
