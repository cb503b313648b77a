#pragma once
// "Memovane Due.txt": the times at which notes come forward, beside the notes so that a sync tool
// carries them to the other machines. One line per note that has a time or had one, in ASCII,
// each ended by CR LF:
//   3 2027-01-04T08:30:00Z 2027-01-04T07:12:45.120Z 5f3a9c01
// the note's number, its due time in UTC (or "none" once cleared), when it was set or cleared, in
// UTC to the millisecond, and the id of the machine that did it. Of two lines for one note the one
// set later wins, the greater machine id on a tie; a cleared line stays, so that a clear beats an
// older time that another machine still holds. Fields after the fourth are left to a later build.
// The note files never hold any of this: a build without due times reads the folder as it was.
#include "core/files/DataFolder.h"
#include "core/files/FileRead.h"
#include "core/notes/NoteNumber.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace core {

// Twenty lines of some 70 bytes; a larger file under the name is not ours and is never read.
inline constexpr qint64 DueFileLimit = 64 * 1024;

struct DueEntry {
    std::optional<QDateTime> due; // none: cleared
    QDateTime setAt;              // UTC, to the millisecond
    QString machine;
    friend bool operator==(const DueEntry &, const DueEntry &) = default;
};
using DueEntries = std::array<std::optional<DueEntry>, NoteCount>;

QString dueFilePath(const DataFolder &folder);

// Whether `a` wins over `b` for the same note.
bool dueWins(const DueEntry &a, const DueEntry &b);
// Note by note, the entry that wins; the same whichever side is `a`.
DueEntries mergeDueEntries(const DueEntries &a, const DueEntries &b);

struct DueParse {
    DueEntries entries;
    QString error; // empty when every line was read; otherwise the first bad line and why
};
DueParse parseDueFile(QByteArrayView bytes);
QByteArray formatDueFile(const DueEntries &entries);

// The file as it is on the disk: Missing reads as no entries; NotADataFile (a pipe, a link that is
// not this user's, a file beyond DueFileLimit) and Failed as the reader says; a damaged file is
// Read with `error` set.
struct DueRead {
    ReadResult::Status status = ReadResult::Status::Missing;
    DueEntries entries;
    QByteArray bytes;
    QString error;
};
DueRead readDueFile(const QString &path);

// The short id of this machine for the tie-break, which `seed` (the state folder's path) also
// goes into, so that two users or folders on one machine differ too.
QString dueMachineId(const QString &seed);

} // namespace core
