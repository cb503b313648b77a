/*
 * Reads, replaces, extends and deletes whole files, reporting each failed write or delete as a
 * FileResult with a readable reason. Both writing functions go through writeParts, which builds
 * the new content beside the target and swaps it in at commit, so a failure before that leaves the
 * old file untouched. A process-wide hook can make a write or delete fail on purpose.
 */
#include "platform/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {
WriteFaultHook &faultHook()
{
    static WriteFaultHook hook;
    return hook;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

FileResult saveFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(QStringLiteral("\"%1\" could not be saved: %2").arg(shown(path), reason));
}

bool injectedFailure(const QString &path, QString *reason)
{
    // The hook returns true to let the operation go ahead; without a hook nothing is injected.
    return faultHook() && !faultHook()(path, reason);
}

FileResult writeParts(const QString &path, const QByteArray &first, const QString &copyFrom)
{
    QString reason;
    if (injectedFailure(path, &reason))
        return saveFailure(path, reason);
    QSaveFile file(path);
    // Without this, a folder that allows no temporary file would make QSaveFile write straight
    // over the target.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(path, file.errorString());
    bool ok = file.write(first) == first.size();
    if (ok && !copyFrom.isEmpty()) {
        QFile old(copyFrom);
        if (old.open(QIODevice::ReadOnly)) {
            QByteArray chunk;
            // Copied in pieces of 1 MiB; an empty piece means end of file or a read error, so the
            // error is checked afterwards.
            while (ok && !(chunk = old.read(1 << 20)).isEmpty())
                ok = file.write(chunk) == chunk.size();
            if (old.error() != QFileDevice::NoError) {
                file.cancelWriting();
                return saveFailure(path, old.errorString());
            }
        } else if (old.exists()) {
            file.cancelWriting();
            return saveFailure(path, old.errorString());
        }
    }
    if (!ok) {
        // Taken before cancelWriting, which may change the error state.
        const QString why = file.errorString();
        file.cancelWriting();
        return saveFailure(path, why);
    }
    if (!file.commit())
        return saveFailure(path, file.errorString());
    return {};
}
} // namespace

void setWriteFaultHook(WriteFaultHook hook)
{
    faultHook() = std::move(hook);
}

FileResult replaceFile(const QString &path, const QByteArray &content)
{
    return writeParts(path, content, QString());
}

FileResult prependToFile(const QString &path, const QByteArray &front)
{
    // The file can be its own source, because the old content stays in place until commit. If it
    // doesn't exist yet, the result is just the front part.
    return writeParts(path, front, path);
}

FileResult removeFileIfExists(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    QString reason;
    if (injectedFailure(path, &reason) || !file.remove())
        return FileResult::failure(QStringLiteral("\"%1\" could not be deleted: %2")
                                       .arg(shown(path), reason.isEmpty() ? file.errorString() : reason));
    return {};
}

bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool readWholeFile(const QString &path, QByteArray *content, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
