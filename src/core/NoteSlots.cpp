#include "core/NoteSlots.h"

#include "core/ArchiveFile.h"
#include "core/NoteFile.h"

#include <QDateTime>

NoteSlots::NoteSlots(QObject *parent) : QObject(parent)
{
    for (int slot = 0; slot < NoteCount; ++slot)
        m_slots[slot].record = m_slots[slot].diskRecord = NoteRecord::defaultFor(slot);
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
        if (!core::fileExists(path) || !core::readWholeFile(path, &bytes)) {
            m_slots[slot].record = m_slots[slot].diskRecord = NoteRecord::defaultFor(slot);
            continue;
        }
        const core::NoteFileContent content = core::parseNoteFile(bytes);
        m_slots[slot].record = m_slots[slot].diskRecord = content.record;
        m_slots[slot].savedText = content.text;
        const int importance = content.record.importance;
        if (isImportance(importance))
            setLed(slot, importance);
        if (importance == 1 || importance == 2)
            opening << slot;
    }
    return opening;
}

core::FileResult NoteSlots::save(int slot, const QString &text)
{
    const NoteRecord &record = m_slots.at(slot).record;
    core::FileResult result = core::writeNoteFile(slot + 1, record, text);
    if (!result)
        return result;
    m_slots[slot].savedText = text;
    m_slots[slot].diskRecord = record;
    if (isImportance(record.importance))
        setLed(slot, record.importance);
    return result;
}

core::FileResult NoteSlots::deleteNote(int slot, const QString &shownText)
{
    if (!shownText.isEmpty()) {
        const core::FileResult archived =
            core::putInFront(m_slots.at(slot).record, shownText, QDateTime::currentDateTime());
        if (!archived)
            return archived;
    }
    // The file goes before anything of the slot changes, so a file that cannot be removed leaves
    // the note whole (its text is in the archive as well by then).
    const core::FileResult removed = core::removeFileIfExists(core::noteFilePath(slot + 1));
    if (!removed)
        return removed;
    m_slots[slot].savedText.clear();
    m_slots[slot].record = m_slots[slot].diskRecord = NoteRecord::defaultFor(slot);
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
