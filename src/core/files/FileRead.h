#pragma once
// Whole-file reads of the data files: only a regular file is read, never more than its kind's
// limit, and nothing waits on whatever else may be under a data file's name.
#include <QByteArray>
#include <QString>

namespace core {

// No note, options file or archive record comes near this size. A larger file under a note's or
// the options' name is not one of ours: it is never read, and nothing larger is written. The
// archive as a whole grows with every deletion and has no limit; a journal has its own
// (JournalFile::Limit).
inline constexpr qint64 DataFileLimit = 64 * 1024 * 1024;

// What is under a data file's name. Only a regular file of at most `limit` bytes is read (a link
// only when this user or root made it), and nothing waits on whatever else may be there: a pipe,
// a device, a folder.
struct ReadResult {
    enum class Status {
        Read,
        Missing,      // nothing under the name
        NotADataFile, // something that is no data file of ours: never read, never written over
        Failed,       // a file that cannot be read now (permissions, a disk error)
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QString error;     // the reason, for the user
    qint64 size = -1;  // the file's size as it was opened
    bool whole = true; // false: `bytes` are only the file's first bytes
};
// `limit` < 0 reads a regular file of any size.
ReadResult readDataFile(const QString &path, qint64 limit = DataFileLimit);
// The same for a file of at most `whole` bytes; of a larger one only the first `start` bytes.
ReadResult readDataFileStart(const QString &path, qint64 whole, qsizetype start);
// False when the file cannot be opened or read; a missing file is such a case.
[[nodiscard]] bool readWholeFile(const QString &path, QByteArray *content, QString *error = nullptr);

// A descriptor opened for reading under the same rules, or -1 with *result telling why; `limit`
// < 0 takes a regular file of any size.
int openForReading(const QString &path, ReadResult *result, qint64 limit = DataFileLimit);

// Reads `size` bytes at `offset` of `fd`, through interrupted and partial reads; false with errno
// set (EIO when the file ends before). As pread, the file's position is neither used nor, but on
// Windows, moved.
bool readAt(int fd, qint64 offset, char *data, qint64 size);

} // namespace core
