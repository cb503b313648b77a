#include "core/NoteSlots.h"

#include "core/ArchiveFile.h"
#include "core/FolderWatcher.h"
#include "core/NoteFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

NoteSlots::NoteSlots(QObject *parent) : QObject(parent)
{
    for (int slot = 0; slot < NoteCount; ++slot)
        m_slots[slot].record = m_slots[slot].savedRecord = NoteRecord::defaultFor(slot);
}

void NoteSlots::setRecord(int slot, const NoteRecord &record)
{
    m_slots.at(slot).record = record;
}

void NoteSlots::setLed(int slot, std::optional<int> importance)
{
    if (m_slots.at(slot).led == importance)
        return;
    m_slots[slot].led = importance;
    emit ledChanged(slot);
}

QList<int> NoteSlots::load()
{
    QList<int> opening;
    for (int slot = 0; slot < NoteCount; ++slot) {
        QByteArray bytes;
        const QString path = core::noteFilePath(slot + 1);
        QString reason;
        // Anything by the note's name that cannot be read (a folder, no read permission, an I/O
        // error) is kept apart from a missing file: the slot is not free, whatever it holds.
        if (!QFileInfo::exists(path)) {
            m_slots[slot].record = NoteRecord::defaultFor(slot);
            tellWritten(slot, std::nullopt);
            continue;
        }
        if (!core::readWholeFile(path, &bytes, &reason)) {
            m_slots[slot].record = NoteRecord::defaultFor(slot);
            m_slots[slot].readError = tr("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
            continue;
        }
        tellWritten(slot, bytes);
        const core::NoteFileContent content = core::parseNoteFile(bytes);
        m_slots[slot].record = content.record;
        m_slots[slot].savedRecord = content.record;
        m_slots[slot].savedText = content.text;
        const int importance = content.record.importance;
        if (isImportance(importance))
            setLed(slot, importance);
        if (importance == 1 || importance == 2)
            opening << slot;
    }
    return opening;
}

core::FileResult NoteSlots::refusedIfUnreadable(int slot) const
{
    if (!isUnreadable(slot))
        return {};
    return core::FileResult::failure(
        tr("%1\n\nMemovane leaves that file as it is.").arg(m_slots.at(slot).readError));
}

core::FileResult NoteSlots::save(int slot, const QString &text)
{
    if (core::FileResult refused = refusedIfUnreadable(slot); !refused)
        return refused;
    if (const core::FileResult archived = archiveOutsideVersion(slot); !archived)
        return archived;
    const NoteRecord &record = m_slots.at(slot).record;
    core::FileResult result = core::writeNoteFile(slot + 1, record, text);
    if (!result)
        return result;
    tellWritten(slot, text.isEmpty() ? std::nullopt : std::optional(core::formatNoteFile(record, text)));
    m_slots[slot].savedText = text;
    m_slots[slot].savedRecord = record;
    if (text.isEmpty())
        setLed(slot, std::nullopt);
    else if (isImportance(record.importance))
        setLed(slot, record.importance);
    return result;
}

core::FileResult NoteSlots::deleteNote(int slot, const QString &shownText)
{
    if (core::FileResult refused = refusedIfUnreadable(slot); !refused)
        return refused;
    if (const core::FileResult archived = archiveOutsideVersion(slot); !archived)
        return archived;
    const Slot &s = m_slots.at(slot);
    // An emptied box is no reason to lose what was saved: the file's own note goes to the archive.
    const bool shown = !shownText.isEmpty();
    const QString &text = shown ? shownText : s.savedText;
    if (!text.isEmpty()) {
        const core::FileResult archived =
            core::putInFront(shown ? s.record : s.savedRecord, text, QDateTime::currentDateTime());
        if (!archived)
            return archived;
    }
    // The file goes before anything of the slot changes, so a file that cannot be removed leaves
    // the note whole (its text is in the archive as well by then).
    const core::FileResult removed = core::removeFileIfExists(core::noteFilePath(slot + 1));
    if (!removed)
        return removed;
    tellWritten(slot, std::nullopt);
    m_slots[slot].savedText.clear();
    m_slots[slot].record = NoteRecord::defaultFor(slot);
    m_slots[slot].savedRecord = m_slots[slot].record;
    setLed(slot, std::nullopt);
    return removed;
}

core::FileResult NoteSlots::recover(int slot, const NoteRecord &record, const QString &text)
{
    // A note that has just come in from outside is not written over.
    const std::optional<QByteArray> known = m_slots.at(slot).ownBytes;
    if (m_watcher)
        m_watcher->checkSlot(slot + 1);
    if (m_slots[slot].ownBytes != known && m_slots[slot].ownBytes)
        return core::FileResult::failure(
            tr("Note %1 has just been saved on another machine, so the deleted note was not put there.").arg(slot + 1));
    const NoteRecord before = m_slots.at(slot).record;
    m_slots[slot].record = record;
    const core::FileResult result = save(slot, text);
    if (!result)
        m_slots[slot].record = before;
    return result;
}

void NoteSlots::setWatcher(core::FolderWatcher *watcher)
{
    if (m_watcher)
        disconnect(m_watcher, nullptr, this, nullptr);
    m_watcher = watcher;
    if (watcher)
        connect(watcher, &core::FolderWatcher::noteChangedOutside, this, &NoteSlots::onChangedOutside);
}

void NoteSlots::setWindowOpen(int slot, bool open)
{
    Slot &s = m_slots.at(slot);
    s.windowOpen = open;
    if (!open && s.outside) {
        const std::optional<QByteArray> bytes = *s.outside;
        takeFile(slot, bytes);
    }
}

void NoteSlots::tellWritten(int slot, const std::optional<QByteArray> &bytes)
{
    m_slots[slot].ownBytes = bytes;
    if (m_watcher)
        m_watcher->noteRead(slot + 1, bytes);
}

void NoteSlots::showLedOf(int slot, const std::optional<QByteArray> &bytes)
{
    if (!bytes) {
        setLed(slot, std::nullopt);
        return;
    }
    const int importance = core::parseNoteFile(*bytes).record.importance;
    if (isImportance(importance))
        setLed(slot, importance);
}

void NoteSlots::takeFile(int slot, const std::optional<QByteArray> &bytes)
{
    Slot &s = m_slots[slot];
    s.ownBytes = bytes;
    s.outside.reset();
    // The watcher could read it, so a file unreadable at start is now the slot's like any other.
    s.readError.clear();
    if (!bytes) {
        s.savedText.clear();
        s.record = s.savedRecord = NoteRecord::defaultFor(slot);
        setLed(slot, std::nullopt);
        return;
    }
    const core::NoteFileContent content = core::parseNoteFile(*bytes);
    s.record = s.savedRecord = content.record;
    s.savedText = content.text;
    showLedOf(slot, bytes);
}

void NoteSlots::onChangedOutside(int number, const std::optional<QByteArray> &bytes)
{
    const int slot = number - 1;
    if (slot < 0 || slot >= NoteCount)
        return;
    Slot &s = m_slots[slot];
    if (!s.windowOpen) {
        takeFile(slot, bytes);
        return;
    }
    // The window keeps what is on screen; the LED tells what is on disk.
    if (bytes == s.ownBytes)
        s.outside.reset();
    else
        s.outside = bytes;
    showLedOf(slot, bytes);
}

core::FileResult NoteSlots::archiveOutsideVersion(int slot)
{
    if (m_watcher)
        m_watcher->checkSlot(slot + 1);
    Slot &s = m_slots.at(slot);
    if (!s.outside)
        return {};
    bool archived = false;
    if (*s.outside) {
        const core::NoteFileContent content = core::parseNoteFile(**s.outside);
        if (!content.text.isEmpty()) {
            const core::FileResult result =
                core::putInFront(content.record, content.text, QDateTime::currentDateTime());
            if (!result)
                return core::FileResult::failure(
                    tr("Note %1 was changed on another machine, and that version could not be put into the "
                       "archive, so nothing was written.\n\n%2")
                        .arg(slot + 1)
                        .arg(result.error));
            archived = true;
        }
    }
    s.outside.reset();
    if (archived)
        emit outsideVersionArchived(slot);
    return {};
}
