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

// The executable's folder does not move while the program runs: look once.
const QString &installedDataDirectory()
{
    static const QString dir = [] {
        DataDirectoryInputs in;
        in.executableDir = QCoreApplication::applicationDirPath();
        in.executableDirWritable = ::access(QFile::encodeName(in.executableDir).constData(), W_OK) == 0;
        in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
        in.home = QDir::homePath();
        const DataDirectoryChoice choice = chooseDataDirectory(in);
        if (choice.userDataFolder) {
            const FileResult made = makePrivateDirectory(choice.path);
            if (!made)
                std::fprintf(stderr, "memovane: %s\n", qPrintable(made.error));
        }
        return choice.path;
    }();
    return dir;
}
} // namespace

DataDirectoryChoice chooseDataDirectory(const DataDirectoryInputs &in)
{
    if (!in.overrideDir.isEmpty())
        return {withoutTrailingSeparator(in.overrideDir), false};
    if (in.executableDirWritable)
        return {withoutTrailingSeparator(in.executableDir), false};
    // A relative XDG_DATA_HOME is invalid and is ignored.
    QString base = in.xdgDataHome;
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = in.home + QLatin1String("/.local/share");
    return {withoutTrailingSeparator(base + QLatin1String("/memovane")), true};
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
                QStringLiteral("The folder \"%1\" cannot be created: a file of that name is in the way.").arg(part));
        }
        return FileResult::failure(QStringLiteral("The folder \"%1\" cannot be created: %2.")
                                       .arg(part, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return {};
}

QString programDirectory()
{
    const QString dir = qEnvironmentVariable("MEMOVANE_DATA_DIR");
    if (!dir.isEmpty())
        return withoutTrailingSeparator(dir);
    return installedDataDirectory();
}

QString dataFilePath(const QString &name)
{
    return programDirectory() + QLatin1Char('/') + name;
}

} // namespace core
