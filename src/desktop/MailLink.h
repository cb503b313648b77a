#pragma once
#include <QString>
#include <QUrl>

namespace desktop {

// "mailto:?body=" and the whole text percent-encoded as UTF-8, so that "&", "#", "%", "+" and
// line breaks (CR LF becomes %0D%0A) reach the mail program as typed. Left bare, an "&" would end
// the body and start a header field, a "#" would cut it, and a blank would split the launcher's
// command line.
QUrl mailLink(const QString &text);

} // namespace desktop
