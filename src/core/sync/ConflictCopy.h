#pragma once
// The copies a folder-sync tool leaves when a file was changed on two machines at once: one
// version keeps the file's name, the other is put beside it under a name the tool makes up.
//   Syncthing            Memovane 3.sync-conflict-20261225-060335-4PDRJ5L.txt
//   Nextcloud, ownCloud  Memovane 3 (conflicted copy 2026-12-25 060335).txt  (a user name may precede the date)
//   Dropbox              Memovane 3 (Ann's conflicted copy 2026-12-25).txt  (and " (1)" etc. for more)
// Such a copy of a note is a note the user saved; a copy of the archive holds deletions made on
// the other machine. Both machines see the same copies, so whatever is made of one must depend
// on the copy alone.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace core {

struct ConflictCopyName {
    enum class Of { Note, Archive, Options, Due };
    Of of = Of::Note;
    int slot = -1; // the note's slot, for a note's copy
    // The moment the name carries, as written there (no time zone); none when the tool writes no
    // time of day into its names.
    std::optional<QDateTime> time;
};

// What the file name is a conflict copy of; nothing for any other name, the program's own
// included.
std::optional<ConflictCopyName> parseConflictCopyName(QStringView fileName);

// "2026-12-25 at 06:03:35": the same on every machine, whatever its language or regional settings.
QString fixedDeletionLine(const QDateTime &when);

// The archive record of a note's conflict copy: the deletion line dated `when`, the copy's five
// record lines and its text; every line of the copy as the text when they are not a note's
// record and a text. Nothing for an empty file.
std::optional<QByteArray> conflictCopyRecord(const QByteArray &copyBytes, const QDateTime &when);

} // namespace core
