#include "core/files/DataFolder.h"

#include "core/files/FileMove.h"
#include "core/files/FileSystem.h"
#include "core/files/FolderLock.h"
#include "core/files/ShownPath.h"
#include "core/journal/JournalFile.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace core {

namespace {
QString withoutTrailingSeparator(QString dir)
{
    dir = QDir::cleanPath(dir);
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

DataDirectoryChoice executableFolderChoice()
{
    DataDirectoryInputs in;
    in.executableDir = QCoreApplication::applicationDirPath();
    in.installedCopy = isInstalledBinFolder(in.executableDir);
    in.executableDirWritable = canWriteIn(in.executableDir);
    in.executableDirShared = in.executableDirWritable && folderOthersCanWrite(in.executableDir);
    in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.appData = roamingDataRoot();
    in.home = QDir::homePath();
    const DataDirectoryChoice choice = chooseDataDirectory(in);
    if (choice.sharedFolderPassedOver)
        std::fprintf(stderr,
                     "memovane: other users can write to %s, so the notes are kept in %s instead\n",
                     qPrintable(in.executableDir), qPrintable(choice.path));
    return choice;
}

constexpr char MoveMarkFileName[] = ".memovane.moving";

// Qt's file names are UTF-8: a name that is not, decoded and encoded again, comes out as other
// bytes, which name another folder.
bool nameSurvivesFileNames(const QString &variable)
{
    return qgetenv(qPrintable(variable)) == QFile::encodeName(qEnvironmentVariable(qPrintable(variable)));
}

// The bytes of a name that is not text: plain ASCII as it is, any other byte as \xNN.
QString shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return shown;
}

QStringList dataFileNames()
{
    QStringList names{QStringLiteral("Memovane Options.txt"), QStringLiteral("Memovane Archive.txt"),
                      QStringLiteral("Memovane Due.txt")};
    for (int slot = 0; slot < NoteCount; ++slot) {
        names << noteFileName(slot);
        const QString journal = JournalFile::fileName(slot);
        names << journal << journal + QLatin1String(".damaged");
    }
    return names;
}

} // namespace

DataDirectoryChoice chooseDataDirectory(const DataDirectoryInputs &in)
{
    if (!in.overrideDir.isEmpty())
        return {withoutTrailingSeparator(in.overrideDir), false, false, {}};
    const bool ownFolder = in.executableDirWritable && !in.executableDirShared;
    if (ownFolder && !in.installedCopy)
        return {withoutTrailingSeparator(in.executableDir), false, false, {}};
    if (!in.appData.isEmpty())
        return {withoutTrailingSeparator(in.appData + QLatin1String("/Memovane")), true, false, {}};
    // A relative XDG_DATA_HOME is invalid and is ignored.
    QString base = in.xdgDataHome;
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = in.home + QLatin1String("/.local/share");
    DataDirectoryChoice choice{withoutTrailingSeparator(base + QLatin1String("/memovane")), true,
                               in.executableDirWritable && in.executableDirShared && !in.installedCopy, {}};
    // Where an installed copy kept its files before it knew it was installed: its own folder,
    // under the same rule a portable copy follows.
    if (in.installedCopy && ownFolder)
        choice.earlierFolder = withoutTrailingSeparator(in.executableDir);
    return choice;
}

bool isInstalledBinFolder(const QString &executableDir)
{
    const QString dir = withoutTrailingSeparator(executableDir);
    if (QFileInfo(dir).fileName() != QLatin1String("bin"))
        return false;
    const QString share = QFileInfo(dir).path() + QLatin1String("/share/");
    return QFileInfo::exists(share + QLatin1String("applications/org.memovane.memovane.desktop")) ||
           QFileInfo::exists(share + QLatin1String("metainfo/org.memovane.memovane.metainfo.xml"));
}

QString moveDataFiles(const QString &from, const QString &to)
{
    QStringList present;
    for (const QString &name : dataFileNames())
        if (isRegularFile(from + QLatin1Char('/') + name))
            present << name;
    // Left in `from` while a move is under way: a move cut short (a crash, a power cut) is taken up
    // again at the next start, though `to` then holds the files it moved already.
    const QString mark = from + QLatin1Char('/') + QLatin1String(MoveMarkFileName);
    QByteArray markedFor;
    const bool resumed = isRegularFile(mark) && readWholeFile(mark, &markedFor) && markedFor == QFile::encodeName(to);
    if (present.isEmpty()) {
        if (resumed)
            removeFileIfExists(mark);
        return {};
    }
    for (const QString &name : dataFileNames()) {
        if (!resumed && pathExists(to + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "memovane: %s holds notes already, so those in %s stay where they are\n",
                         qPrintable(to), qPrintable(from));
            // Else the bar shows only the data folder's notes, and nothing says where the others are.
            return QCoreApplication::translate("DataFolder", "Memovane is installed, so it now keeps your notes in your data folder, \"%1\". "
                                                             "That folder holds notes already, so the notes it had kept beside the "
                                                             "program, in \"%2\", stay there and are not shown.")
                .arg(shownPath(to), shownPath(from));
        }
    }
    // A copy still running on either folder would lose what it writes next; the lock is the one
    // every running copy holds.
    FolderLock fromLock(from), toLock(to);
    for (FolderLock *lock : {&fromLock, &toLock}) {
        const FolderLock::State state = lock->tryLock();
        if (state == FolderLock::State::Taken)
            continue;
        const QString folder = lock == &fromLock ? from : to;
        std::fprintf(stderr, "memovane: %s cannot be locked (%s); the notes in %s were not moved\n", qPrintable(folder),
                     state == FolderLock::State::Held ? "another copy runs there" : qPrintable(lock->reason()),
                     qPrintable(from));
        const QString why = state == FolderLock::State::Held
                                ? QCoreApplication::translate("DataFolder", "another copy of Memovane works on \"%1\"; close it and "
                                                                            "start Memovane again")
                                      .arg(shownPath(folder))
                                : lock->reason();
        return QCoreApplication::translate("DataFolder", "Memovane is installed, so it now keeps your notes in your data folder, \"%1\". "
                                                         "The notes it had kept beside the program, in \"%2\", were not moved there: %3.")
            .arg(shownPath(to), shownPath(from), why);
    }
    QStringList failed;
    if (const FileResult marked = replaceFile(mark, QFile::encodeName(to)); !marked)
        failed << marked.error;
    for (const QString &name : present) {
        if (!failed.isEmpty())
            break;
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        if (pathExists(target)) {
            // Copied across file systems before the cut, the source not yet removed: the same bytes.
            QByteArray there, here;
            if (readWholeFile(target, &there) && readWholeFile(source, &here) && there == here)
                QFile::remove(source);
            else
                failed << QStringLiteral("%1: %2").arg(shownPath(source), errnoText(EEXIST));
            continue;
        }
        if (const FileResult moved = moveFile(source, target); !moved)
            failed << moved.error;
    }
    syncFolder(to);
    if (failed.isEmpty())
        removeFileIfExists(mark);
    // The lock file goes too once nothing of the notes is left beside the program: the one this move
    // held where the folder could not be locked, or one an earlier version left there. Nobody holds
    // it: this move held the folder.
    fromLock.unlock();
    if (failed.isEmpty())
        removeFileIfExists(fromLock.path());
    syncFolder(from);
    std::fprintf(stderr, "memovane: moved %lld data files from %s to %s, %lld left\n",
                 static_cast<long long>(present.size() - failed.size()), qPrintable(from), qPrintable(to),
                 static_cast<long long>(failed.size()));

    QString notice = QCoreApplication::translate("DataFolder", "Memovane is installed, so it now keeps your notes in your data folder, \"%1\". "
                        "The notes it had kept beside the program, in \"%2\", were moved there.")
                         .arg(shownPath(to), shownPath(from));
    if (!failed.isEmpty())
        notice += QLatin1String("\n\n") + QCoreApplication::translate("DataFolder", "These could not be moved and are still beside the program:\n\n%1")
                                                .arg(failed.join(QLatin1Char('\n')));
    return notice;
}

FileResult prepareDataFolder(const QString &path, bool named)
{
    const FileResult ready = readyDataFolder(path, named);
    if (ready)
        return ready;
    const QString whatToDo =
        named ? QCoreApplication::translate("DataFolder", "Set MEMOVANE_DATA_DIR to a folder of your own that only you can write to, and start "
                   "Memovane again.")
              : createFolderAdvice(path);
    return FileResult::failure(ready.error + QLatin1String("\n\n") + whatToDo);
}

DataFolderStart startDataFolder()
{
    const QString named = qEnvironmentVariable("MEMOVANE_DATA_DIR");
    const DataDirectoryChoice choice = named.isEmpty() ? executableFolderChoice() : DataDirectoryChoice{};
    DataFolderStart start{DataFolder(named.isEmpty() ? choice.path : named), {}, {}};
    // The variables the folder's name came from, which must name it as the system does.
    QStringList sources;
    if (!named.isEmpty())
        sources << QStringLiteral("MEMOVANE_DATA_DIR");
    else if (choice.userDataFolder)
        sources << QStringLiteral("XDG_DATA_HOME") << QStringLiteral("HOME");
    for (const QString &variable : sources) {
        if (const QByteArray bytes = qgetenv(qPrintable(variable)); !nameSurvivesFileNames(variable)) {
            start.problem = QCoreApplication::translate("DataFolder", "The data folder's name, from %1 (\"%2\"), is not UTF-8 text, so Memovane "
                                                                      "would find another folder under it than the one you named.\n\nRename "
                                                                      "the folder, or name another one, and start Memovane again.")
                                .arg(variable, shownBytes(bytes));
            return start;
        }
    }
    if (const FileResult ready = prepareDataFolder(start.folder.path(), !named.isEmpty()); !ready) {
        start.problem = ready.error;
        return start;
    }
    if (!choice.earlierFolder.isEmpty())
        start.notice = moveDataFiles(choice.earlierFolder, start.folder.path());
    return start;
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
    return DataFolder(dir.isEmpty() ? executableFolderChoice().path : dir);
}

} // namespace core
