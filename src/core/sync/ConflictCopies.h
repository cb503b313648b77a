#pragma once
// Takes in the conflict copies that a sync tool leaves in the data folder when two machines wrote
// the same file at once. A note's copy is a note the user saved: it goes into the archive, dated
// from the copy alone, unless it is a version already kept (the note itself, or a record there).
// An archive's copy holds deletions made on the other machine: the archive takes in its records.
// Only once that is on the disk is the copy removed. Both machines may do this at the same moment;
// they write the same bytes. The archive is read a record at a time, whatever its size.
// A copy that cannot be taken in goes into the folder of kept copies under a name no sync tool
// takes for a conflict copy: left under its own name, it would be removed by the tool once more
// copies of that file came (Syncthing keeps ten).
// A copy of the due times is merged into them entry by entry, by the rule of core/due/DueFile.h.
// The options file's copies are left alone: a bar's place is no loss.
#include "core/files/DataFolder.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace core {

class ConflictCopies {
public:
    explicit ConflictCopies(const DataFolder &folder);

    struct ArchivedNote {
        int slot = 0;
        QString deletionLine; // the record's date in the archive
    };
    struct Outcome {
        QList<ArchivedNote> notes; // a note saved on another machine too, now in the archive
        QStringList failures;      // copies not taken in, with the reason and where they are; each told once
    };
    // Takes in every conflict copy in the folder now: the archive's first, then the notes', each
    // kind in name order, so that two machines do the same steps.
    Outcome takeIn();

    // The folder, beside the notes, that holds the copies that could not be taken in.
    static QString keptFolderName();
    // The name a copy is kept under there: the tool's mark taken out of it.
    static QString keptName(const QString &copyName);
    struct KeptMove {
        enum class Outcome {
            Moved,
            AlreadyKept, // a file there holds the same bytes (kept on the other machine, say): `path` stays
            Failed,      // errno in `error`; `path` stays
        } outcome = Outcome::Failed;
        QString kept; // where it is kept now (or already was); the folder itself when it failed
        int error = 0;
    };
    // Moves the file at `path` (in the data folder) into the folder of kept copies as `stem`.txt,
    // numbered while that name is taken, in one rename whatever its size, and flushes both folders.
    static KeptMove moveIntoKeptFolder(const DataFolder &folder, const QString &path, const QString &stem);

private:
    void takeInArchiveCopy(const QString &name, Outcome *outcome);
    void takeInNoteCopy(const QString &name, int slot, const std::optional<QDateTime> &time, Outcome *outcome);
    void takeInDueCopy(const QString &name, Outcome *outcome);
    // Tells why a copy was not taken in, and moves it out of the sync tool's way first.
    void keep(const QString &name, const QString &why, Outcome *outcome);
    void fail(const QString &text, Outcome *outcome);
    bool removeCopy(const QString &name, Outcome *outcome);

    DataFolder m_folder;
    QSet<QString> m_told; // failures already told, by their text
};

} // namespace core
