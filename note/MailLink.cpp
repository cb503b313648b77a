/*
 * Builds a mailto link with the text percent-encoded as its body.
 */
#include "note/MailLink.h"

namespace note {

QUrl mailLink(const QString &text)
{
    return QUrl::fromEncoded(QByteArrayLiteral("mailto:?body=") + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

} // namespace note
