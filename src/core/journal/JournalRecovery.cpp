#include "core/journal/JournalRecovery.h"

#include "core/files/FileMove.h"
#include "core/files/ShownPath.h"

#include "core/files/AtomicFile.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteNumber.h"
#include "core/notes/NoteSlots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace core {
namespace {
// The note whose next journal would replace a file of that name; -1 for none.
int replacedBy(const QString &fileName)
{
    for (int slot = 0; slot < NoteCount; ++slot)
        if (JournalFile::fileName(slot) == fileName)
            return slot;
    return -1;
}

// `name`, or with a number after it while that is taken, by a dangling link too.
QString numbered(const DataFolder &folder, const QString &name)
{
    QString free = name;
    for (int n = 2; QFileInfo::exists(folder.filePath(free)) || QFileInfo(folder.filePath(free)).isSymLink(); ++n)
        free = name + QStringLiteral(" %1").arg(n);
    return free;
}

} // namespace

bool JournalRecovery::Outcome::isEmpty() const
{
    return restored.isEmpty() && found.isEmpty() && movedOut.isEmpty() && damaged.isEmpty() && failures.isEmpty();
}

QString JournalRecovery::damagedName(const DataFolder &folder, const QString &fileName)
{
    return numbered(folder, fileName + QLatin1String(".damaged"));
}

JournalRecovery::Outcome JournalRecovery::run(NoteSlots &noteSlots, NoteJournal &journal, const DataFolder &dataFolder,
                                              const BringBack &bringBack)
{
    Outcome outcome;
    const DataFolder &folder = journal.folder();
    // The note's file holds all of the journal's typing already (killed between a save and the
    // journal's removal).
    const auto isSaved = [&](const JournalFile::Entry &entry) {
        return entry.text == noteSlots.savedText(entry.slot) && entry.record == noteSlots.savedRecord(entry.slot);
    };
    const auto broughtBack = [&](const JournalFile::Entry &entry) { return !isSaved(entry) && bringBack(entry); };
    const auto flush = [&](const DataFolder &flushed) {
        if (!syncFolder(flushed.path()))
            outcome.failures << QStringLiteral("%1: %2").arg(shownPath(flushed.path()), qt_error_string(errno));
    };

    // A delete cut short once the note's file was under its hidden name: finished, its typing
    // archived as the delete would have, and not brought back as a note. Should that fail, the
    // typing comes back, and the hidden file waits for the note's next save or delete.
    const auto finished = [&](int slot, const JournalFile::Entry *entry) {
        if (!noteSlots.removalUnderWay(slot))
            return false;
        const FileResult done = noteSlots.finishRemoval(slot, entry);
        if (!done)
            outcome.failures << done.error;
        return bool(done);
    };
    const JournalFile::Scan scan = JournalFile::scan(folder);
    for (const JournalFile::Entry &entry : scan.entries) {
        if (!finished(entry.slot, &entry) && broughtBack(entry))
            outcome.restored << entry.slot;
        else
            journal.discard(entry.slot);
    }
    for (int slot = 0; slot < NoteCount; ++slot)
        finished(slot, nullptr);

    bool renamed = false;
    const QDir dir(folder.path());
    for (const JournalFile::Damaged &d : scan.damaged) {
        QString shownName = d.fileName;
        if (const int slot = replacedBy(d.fileName); slot >= 0) {
            const QString aside = damagedName(folder, d.fileName);
            // Only a file is set aside: a pipe, a device or a link under the name stays as it is.
            const QFileInfo info(dir.filePath(d.fileName));
            QFile file(dir.filePath(d.fileName));
            if (info.isFile() && !info.isSymLink() && file.rename(dir.filePath(aside))) {
                shownName = aside;
                renamed = true;
            } else {
                if (info.isFile() && !info.isSymLink())
                    outcome.failures << QStringLiteral("%1: %2").arg(shownPath(dir.filePath(d.fileName)), file.errorString());
                // Left where it is, the note's next journal would replace it: that note keeps none.
                journal.refuse(slot);
            }
        }
        outcome.damaged << QStringLiteral("%1 (%2)").arg(shownPath(dir.filePath(shownName)), d.reason);
    }
    if (renamed)
        flush(folder);

    // Journals in the data folder were kept there by an older version, or came from another
    // machine through a sync tool. Their typing opens unsaved like this machine's own; then they
    // leave the data folder: the typing is journaled here, and a journal that cannot be shown
    // (damaged, or its note brought back from this machine's own) is moved here as it is.
    if (dataFolder == folder)
        return outcome;
    const JournalFile::Scan inData = JournalFile::scan(dataFolder);
    QStringList shownThere;
    bool changed = false;
    const auto moveOut = [&](const QString &name, const QString &kept) {
        const FileResult moved = moveFile(dataFolder.filePath(name), folder.filePath(kept));
        if (!moved)
            outcome.failures << moved.error;
        changed = changed || moved;
        return bool(moved);
    };
    for (const JournalFile::Entry &entry : inData.entries) {
        const QString name = JournalFile::fileName(entry.slot);
        const bool taken = outcome.restored.contains(entry.slot) || outcome.found.contains(entry.slot);
        if (!taken && broughtBack(entry)) {
            outcome.found << entry.slot;
            shownThere << name;
        } else if (isSaved(entry)) {
            shownThere << name; // nothing in it that the note does not hold
        } else {
            const QString kept = numbered(folder, name + QLatin1String(".found"));
            if (moveOut(name, kept))
                outcome.movedOut << shownPath(folder.filePath(kept));
        }
    }
    for (const JournalFile::Damaged &d : inData.damaged) {
        const QString kept = damagedName(folder, d.fileName);
        const QString at = moveOut(d.fileName, kept) ? folder.filePath(kept) : dataFolder.filePath(d.fileName);
        outcome.damaged << QStringLiteral("%1 (%2)").arg(shownPath(at), d.reason);
    }
    if (!shownThere.isEmpty()) {
        // Removed only once the typing is on the disk here.
        journal.flushNow();
        for (const QString &name : shownThere) {
            QFile file(dataFolder.filePath(name));
            if (file.remove())
                changed = true;
            else
                outcome.failures << QStringLiteral("%1: %2").arg(shownPath(file.fileName()), file.errorString());
        }
    }
    if (changed) {
        flush(dataFolder);
        flush(folder);
    }
    return outcome;
}

} // namespace core
