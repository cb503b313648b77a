// The data folder's questions to Windows. Who else may write to a folder is in its access list,
// which the program does not judge: a folder in the user's profile is the user's alone by the list
// it inherits, and whether this user may write is tried rather than read from the attributes.
#include "core/files/DataFolder.h"
#include "core/files/FileSystem.h"
#include "core/files/ShownPath.h"
#include "core/win/Win32Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <windows.h>

namespace core {

bool canWriteIn(const QString &dir)
{
    // The attributes say nothing of the folder's access list (Program Files): try it.
    QTemporaryFile probe(dir + QLatin1String("/.memovane-probe-XXXXXX"));
    return probe.open();
}

QString roamingDataRoot()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
}

QString machineLocalRoot()
{
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    if (local.isEmpty() || !QDir::isAbsolutePath(local))
        return {};
    return local + QStringLiteral("/Memovane");
}

QString createFolderAdvice(const QString &path)
{
    // Told as Windows tells a path, and what to do in its words.
    return QCoreApplication::translate("DataFolder", "Create the folder \"%1\", or set MEMOVANE_DATA_DIR to a "
                                                     "folder of your own, and start Memovane again.")
        .arg(shownPath(path));
}

FileResult readyDataFolder(const QString &path, bool named)
{
    Q_UNUSED(named); // what it asks more of a named folder is in the access list
    const QString shown = shownPath(path);
    const QFileInfo info(path);
    if (!info.exists())
        return makePrivateDirectory(path);
    if (!info.isDir())
        return FileResult::failure(QCoreApplication::translate("DataFolder", "Memovane cannot keep its notes in \"%1\": it is not a folder.").arg(shown));
    if (!canWriteIn(path))
        return FileResult::failure(QCoreApplication::translate("DataFolder", "Memovane cannot write to its data folder \"%1\": %2.")
                                       .arg(shown, win::errorText(ERROR_ACCESS_DENIED)));
    return {};
}

bool folderOthersCanWrite(const QString &path)
{
    Q_UNUSED(path);
    return false;
}

FileResult makePrivateDirectory(const QString &path)
{
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return {};
    return FileResult::failure(QCoreApplication::translate("DataFolder", "The folder \"%1\" cannot be created.")
                                   .arg(shownPath(path)));
}

} // namespace core
