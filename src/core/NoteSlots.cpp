#include "core/NoteSlots.h"

#include "core/ArchiveFile.h"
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
        if (!QFileInfo::exists(path) || !core::readWholeFile(path, &bytes, &reason)) {
            m_slots[slot].record = NoteRecord::defaultFor(slot);
            if (QFileInfo::exists(path))
                m_slots[slot].readError =
                    QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
            continue;
        }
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
        QStringLiteral("%1\n\nMemovane leaves that file as it is.").arg(m_slots.at(slot).readError));
}

core::FileResult NoteSlots::save(int slot, const QString &text)
{
    if (core::FileResult refused = refusedIfUnreadable(slot); !refused)
        return refused;
    const NoteRecord &record = m_slots.at(slot).record;
    core::FileResult result = core::writeNoteFile(slot + 1, record, text);
    if (!result)
        return result;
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
    m_slots[slot].savedText.clear();
    m_slots[slot].record = NoteRecord::defaultFor(slot);
    m_slots[slot].savedRecord = m_slots[slot].record;
    setLed(slot, std::nullopt);
    return removed;
}

core::FileResult NoteSlots::recover(int slot, const NoteRecord &record, const QString &text)
{
    const NoteRecord before = m_slots.at(slot).record;
    m_slots[slot].record = record;
    const core::FileResult result = save(slot, text);
    if (!result)
        m_slots[slot].record = before;
    return result;
}
