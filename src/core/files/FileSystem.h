#pragma once
// What the writer, the readers and the data folder ask of the system, answered in core/posix and
// core/win: a file's status, where links lead, whether a file may be changed, the descriptor's
// calls, and where the system keeps a user's data.
#include "core/files/FileRead.h"
#include "core/files/FileResult.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace core {

// What the writer and the readers look at of a file, the same on every system.
struct FileStatus {
    unsigned mode = 0; // its type and permissions, as the st_mode bits
    qint64 size = 0;
    quint64 device = 0, inode = 0;
    qint64 modified = 0, changed = 0; // nanoseconds
};
bool statusOf(int fd, FileStatus *st);
// What the name leads to, links followed.
bool statusOfName(const QByteArray &name, FileStatus *st);
// What is under the name itself, a link not followed (Windows has no lstat; only administrators
// make links there).
bool lookAtName(const QByteArray &name, FileStatus *st);

// Where the links under `path` lead: the file a save replaces, `path` itself when it is no link
// (or the links go round). A link is followed only when this user (or root) made it: nothing when
// another user planted one under a data file's name, which would lead a save over, or a read
// into, a file of their choosing. Windows lets only administrators make links.
std::optional<QString> linkEnd(const QString &path);
// A file this user may not change (its mode, or on Windows its read-only attribute) is kept from
// change and removal, also where its folder would allow them: 0, or the errno that says why.
int refusedChange(const QString &path);

// Nothing written to the open file since `before` was taken: any write, or change of mode, moves
// its change time. Always false where the system swaps no names (no write then has a swapped-out
// version to judge).
bool unchangedSince(int fd, const FileStatus &before);
// The file under `name` is the one `before` was taken of, with the same content: the same inode,
// size and time of the last write (its change time moved with the swap itself).
bool isVersion(const QByteArray &name, const FileStatus &before);
// A new version takes the permissions of the file it replaces, as a copy would (best effort).
void keepMode(int fd, const FileStatus &existing);
// False where the system moves nothing over a file that is open (Windows).
bool movesOverOpenFiles();

// The system's part of openForReading: opened without waiting on what is no file (a pipe, a
// device, another user's link); -1 with *result telling why.
int openToRead(const QString &path, ReadResult *result);
// One read() through interruptions: the bytes read, 0 at the end, -1 with errno set.
qint64 readSome(int fd, char *data, qint64 size);
// Back to the file's first byte; false with errno set.
bool rewind(int fd);
// The name goes; false with errno set.
bool removeName(const QByteArray &name);

// The data folder's questions (DataFolder.h declares folderOthersCanWrite and
// makePrivateDirectory, answered there too).
// Whether this user may make files in the folder.
bool canWriteIn(const QString &dir);
// The folder where the system keeps each user's programs' data (%APPDATA% on Windows, with forward
// slashes); empty where the XDG rules name it instead.
QString roamingDataRoot();
// Where this machine's own files of the program go apart from a data folder that may be shared or
// synchronised (%LOCALAPPDATA%\Memovane on Windows); empty where they stay in the data folder.
QString machineLocalRoot();
// The checks of prepareDataFolder, and a missing folder made; the failure says what is wrong.
FileResult readyDataFolder(const QString &path, bool named);
// What to do when the folder could not be made ready, in the system's words.
QString createFolderAdvice(const QString &path);

// A test's seam at each call of the writer that changes a file or a name (creates, writes, flushes,
// renames, removes), the same points in core/posix and core/win: asked with the call's name just
// before it is made. A test ends the process there, for the state a crash at that call leaves,
// where strace cannot reach (under Wine). None is set in the program.
using CallHook = void (*)(const char *call);
void setCallHook(CallHook hook);
void atCall(const char *call);

// The texts for what is no data file.
QString notAFile(unsigned mode);
QString foreignLink();

} // namespace core
