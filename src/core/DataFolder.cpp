#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
QString withoutTrailingSeparator(QString dir)
{
    dir = QDir::cleanPath(dir);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString installedDataDirectory()
{
    DataDirectoryInputs in;
    in.executableDir = QCoreApplication::applicationDirPath();
    in.executableDirWritable = ::access(QFile::encodeName(in.executableDir).constData(), W_OK) == 0;
    in.executableDirShared = in.executableDirWritable && folderOthersCanWrite(in.executableDir);
    in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.home = QDir::homePath();
    const DataDirectoryChoice choice = chooseDataDirectory(in);
    if (choice.sharedFolderPassedOver)
        std::fprintf(stderr,
                     "memovane: other users can write to %s, so the notes are kept in %s instead\n",
                     qPrintable(in.executableDir), qPrintable(choice.path));
    if (choice.userDataFolder) {
        const FileResult made = makePrivateDirectory(choice.path);
        if (!made)
            std::fprintf(stderr, "memovane: %s\n", qPrintable(made.error));
    }
    return choice.path;
}
} // namespace

DataDirectoryChoice chooseDataDirectory(const DataDirectoryInputs &in)
{
    if (!in.overrideDir.isEmpty())
        return {withoutTrailingSeparator(in.overrideDir), false};
    if (in.executableDirWritable && !in.executableDirShared)
        return {withoutTrailingSeparator(in.executableDir), false};
    // A relative XDG_DATA_HOME is invalid and is ignored.
    QString base = in.xdgDataHome;
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = in.home + QLatin1String("/.local/share");
    return {withoutTrailingSeparator(base + QLatin1String("/memovane")), true,
            in.executableDirWritable && in.executableDirShared};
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
                QCoreApplication::translate("DataFolder", "The folder \"%1\" cannot be created: a file of that name is in the way.").arg(part));
        }
        return FileResult::failure(QCoreApplication::translate("DataFolder", "The folder \"%1\" cannot be created: %2.")
                                       .arg(part, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return {};
}

DataFolder::DataFolder(const QString &path) : m_path(withoutTrailingSeparator(path))
{
}

QString DataFolder::filePath(QStringView name) const
{
    QString path;
    path.reserve(m_path.size() + 1 + name.size());
    return path.append(m_path).append(QLatin1Char('/')).append(name);
}

DataFolder DataFolder::locate()
{
    const QString dir = qEnvironmentVariable("MEMOVANE_DATA_DIR");
    return DataFolder(dir.isEmpty() ? installedDataDirectory() : dir);
}

} // namespace core
