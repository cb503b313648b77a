#include "desktop/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace desktop {

namespace {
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
// A mail link carries the whole note: what xdg-open and its helpers print on a failure ("no
// method available for opening 'mailto:...'") must not reach the error output or a log.
enum class Launch { Started, Failed, NoOpener };
Launch launchQuietly(const QUrl &url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return Launch::NoOpener;
    QProcess process;
    process.setProgram(opener);
    process.setArguments({QString::fromLatin1(url.toEncoded())});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached() ? Launch::Started : Launch::Failed;
}

// Qt's own launcher names the link in its warnings; while it runs they are told without it.
QtMessageHandler s_previousHandler = nullptr;
QByteArray s_hiddenEncoded;
QString s_hiddenText;
void withoutLink(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool names = message.contains(s_hiddenText) || message.contains(QLatin1String(s_hiddenEncoded));
    const QString shownMessage = names ? QStringLiteral("The link could not be handed to the desktop.") : message;
    if (s_previousHandler)
        s_previousHandler(type, context, shownMessage);
    else
        std::fprintf(stderr, "%s\n", qPrintable(shownMessage));
}

bool openWithoutNamingLink(const QUrl &url)
{
    s_hiddenEncoded = url.toEncoded();
    s_hiddenText = url.toString();
    s_previousHandler = qInstallMessageHandler(withoutLink);
    const bool opened = QDesktopServices::openUrl(url);
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;
    s_hiddenEncoded.clear();
    s_hiddenText.clear();
    return opened;
}
} // namespace

HandOver handToSystem(const QUrl &url)
{
    if (schemeHandler(url.scheme()) == Handler::None)
        return HandOver::Failed;
    switch (launchQuietly(url)) {
    case Launch::Started: return HandOver::Taken;
    case Launch::Failed: return HandOver::Failed;
    case Launch::NoOpener: break;
    }
    return openWithoutNamingLink(url) ? HandOver::Taken : HandOver::Failed;
}

} // namespace desktop
