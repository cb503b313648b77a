#include "desktop/MailLink.h"

namespace desktop {

QUrl mailLink(const QString &text)
{
    return QUrl::fromEncoded(QByteArrayLiteral("mailto:?body=") + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

} // namespace desktop
