#include "ui/JournalRestore.h"

#include "core/AtomicFile.h"
#include "core/JournalFile.h"
#include "core/NoteJournal.h"
#include "core/NoteSlots.h"
#include "desktop/Messages.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ui {
namespace {
// The notice's texts, under a context the translation tools see.
struct JournalRestore {
    Q_DECLARE_TR_FUNCTIONS(JournalRestore)
};

// The note whose next journal would replace a file of that name; -1 for none.
int replacedBy(const QString &fileName)
{
    for (int slot = 0; slot < NoteCount; ++slot)
        if (core::JournalFile::fileName(slot) == fileName)
            return slot;
    return -1;
}
} // namespace

QString damagedName(const core::DataFolder &folder, const QString &fileName)
{
    const QDir dir(folder.path());
    QString name = fileName + QLatin1String(".damaged");
    for (int n = 2; dir.exists(name) || QFileInfo(dir.filePath(name)).isSymLink(); ++n)
        name = fileName + QStringLiteral(".damaged %1").arg(n);
    return name;
}

void restoreUnsavedTyping(BarWindow &bar, NoteSlots &noteSlots, NoteJournal &journal)
{
    const core::DataFolder &folder = journal.folder();
    const core::JournalFile::Scan scan = core::JournalFile::scan(folder);
    QStringList restored;
    for (const core::JournalFile::Entry &entry : scan.entries) {
        // Killed between a save and the journal's removal: the file holds it all already.
        if (entry.text == noteSlots.savedText(entry.slot) && entry.record == noteSlots.savedRecord(entry.slot)) {
            journal.discard(entry.slot);
            continue;
        }
        if (!bar.isNoteOpen(entry.slot))
            bar.toggleNote(entry.slot);
        NoteWindow *note = bar.noteWindow(entry.slot);
        if (!note)
            continue;
        note->restore(entry.record, entry.text);
        note->showOnTop();
        restored << QString::number(core::numberOf(entry.slot));
    }

    QStringList damaged;
    bool renamed = false;
    const QDir dir(folder.path());
    for (const core::JournalFile::Damaged &d : scan.damaged) {
        QString shownName = d.fileName;
        if (const int slot = replacedBy(d.fileName); slot >= 0) {
            const QString aside = damagedName(folder, d.fileName);
            // Only a file is set aside: a pipe, a device or a link under the name stays as it is.
            const QFileInfo found(dir.filePath(d.fileName));
            if (found.isFile() && !found.isSymLink() && QFile::rename(dir.filePath(d.fileName), dir.filePath(aside))) {
                shownName = aside;
                renamed = true;
            } else {
                // Left where it is, the note's next journal would replace it: that note keeps none.
                journal.refuse(slot);
            }
        }
        damaged << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(dir.filePath(shownName)), d.reason);
    }
    if (renamed)
        core::syncFolder(folder.path());

    if (restored.isEmpty() && damaged.isEmpty())
        return;
    QString text;
    if (!restored.isEmpty())
        text = JournalRestore::tr("Memovane did not close properly last time. These notes were brought back with "
                                  "what you had typed, but they are not saved yet: %1.")
                   .arg(restored.join(QLatin1String(", ")));
    else
        text = JournalRestore::tr("Memovane did not close properly last time.");
    if (!damaged.isEmpty())
        text += QLatin1String("\n\n") + JournalRestore::tr("These journals of unsaved typing could not be read, "
                                                         "and were kept as they are:\n\n%1")
                                             .arg(damaged.join(QLatin1Char('\n')));
    // Hidden in auto-hide mode, the bar cannot carry the message; the restored notes show anyway.
    QWidget *parent = bar.isVisible() ? &bar : nullptr;
    desktop::showMessage(parent, JournalRestore::tr("Memovane"), text,
                         restored.isEmpty() ? QMessageBox::Warning : QMessageBox::Information);
}

} // namespace ui
