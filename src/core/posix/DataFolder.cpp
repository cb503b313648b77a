// The data folder's questions to the system as POSIX calls: who owns it and who else may write
// there, and a missing one made user-only, parent by parent.
#include "core/files/DataFolder.h"
#include "core/files/FileSystem.h"
#include "core/files/ShownPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

bool canWriteIn(const QString &dir)
{
    return ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

QString roamingDataRoot()
{
    return {};
}

QString machineLocalRoot()
{
    return {};
}

QString createFolderAdvice(const QString &path)
{
    return QCoreApplication::translate("DataFolder", "Create the folder, open to you alone (mkdir -m 700 \"%1\"), or set MEMOVANE_DATA_DIR to a "
                                                     "folder of your own, and start Memovane again.")
        .arg(shownPath(path));
}

FileResult readyDataFolder(const QString &path, bool named)
{
    const QString shown = shownPath(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return FileResult::failure(QCoreApplication::translate("DataFolder", "Memovane cannot keep its notes in \"%1\": it is not a folder.").arg(shown));
        if (named && st.st_uid != ::geteuid())
            return FileResult::failure(QCoreApplication::translate("DataFolder", "The data folder \"%1\" named by MEMOVANE_DATA_DIR belongs to another user, who "
                                                                                 "could change or replace your notes there.")
                                           .arg(shown));
        if (named && (st.st_mode & (S_IWGRP | S_IWOTH)))
            return FileResult::failure(QCoreApplication::translate("DataFolder", "Other users can write to the data folder \"%1\" named by MEMOVANE_DATA_DIR, so "
                                                                                 "they could change or replace your notes there.")
                                           .arg(shown));
        if (::access(native.constData(), R_OK | W_OK | X_OK) != 0)
            return FileResult::failure(QCoreApplication::translate("DataFolder", "Memovane cannot write to its data folder \"%1\": %2.").arg(shown, errnoText(errno)));
        return {};
    }
    if (errno != ENOENT)
        return FileResult::failure(QCoreApplication::translate("DataFolder", "Memovane cannot use its data folder \"%1\": %2.").arg(shown, errnoText(errno)));

    // Missing: made only inside a folder that nobody else could fill with links or files first.
    QString parent = QDir::cleanPath(path);
    do {
        parent = QFileInfo(parent).path();
    } while (::stat(QFile::encodeName(parent).constData(), &st) != 0 && errno == ENOENT && parent != QLatin1String("/"));
    const bool parentOurs = (st.st_uid == ::geteuid() || st.st_uid == 0) && !(st.st_mode & (S_IWGRP | S_IWOTH));
    if (S_ISDIR(st.st_mode) && !parentOurs)
        return FileResult::failure(QCoreApplication::translate("DataFolder", "The data folder \"%1\" does not exist, and Memovane does not create it inside "
                                                                             "\"%2\", where other users can write.")
                                       .arg(shown, shownPath(parent)));
    return makePrivateDirectory(path);
}

bool folderOthersCanWrite(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true; // unknown: not trusted
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}

FileResult makePrivateDirectory(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    int from = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
    while (from <= clean.size()) {
        int next = clean.indexOf(QLatin1Char('/'), from);
        if (next < 0)
            next = clean.size();
        const QString part = clean.left(next);
        from = next + 1;
        if (part.isEmpty())
            continue;
        const QByteArray native = QFile::encodeName(part);
        if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST) {
            struct stat st;
            if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            return FileResult::failure(
                QCoreApplication::translate("DataFolder", "The folder \"%1\" cannot be created: a file of that name is in the way.").arg(shownPath(part)));
        }
        return FileResult::failure(QCoreApplication::translate("DataFolder", "The folder \"%1\" cannot be created: %2.").arg(shownPath(part), errnoText(errno)));
    }
    return {};
}

} // namespace core
