#include "desktop/Shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace desktop {

namespace {
OpenUrlHook &hook()
{
    static OpenUrlHook h;
    return h;
}

enum class Handler { Registered, None, Unknown };

// xdg-open starts the handler in the foreground and, with none registered, falls back to a
// browser or fails after Qt has already reported success; ask the same registry it asks first.
Handler schemeHandler(const QString &scheme)
{
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForStarted(2000))
        return Handler::Unknown;
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return Handler::Unknown;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return Handler::Unknown;
    return query.readAllStandardOutput().trimmed().isEmpty() ? Handler::None : Handler::Registered;
}
} // namespace

void setOpenUrlHook(OpenUrlHook h)
{
    hook() = std::move(h);
}

bool openUrl(const QUrl &url)
{
    if (hook())
        return hook()(url);
    if (!url.isLocalFile() && schemeHandler(url.scheme()) == Handler::None)
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace desktop
