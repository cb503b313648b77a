#pragma once
// The 20 note slots: each one's record, the text last loaded or saved, and what its LED shows.
// Every change to a file of a note goes through here, so the slots always tell what is on disk.
#include "core/AtomicFile.h"
#include "core/NoteRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

class NoteSlots : public QObject {
    Q_OBJECT
public:
    explicit NoteSlots(QObject *parent = nullptr);

    // The record an open window edits (colour, size, place) and the next save writes.
    const NoteRecord &record(int slot) const { return m_slots.at(slot).record; }
    void setRecord(int slot, const NoteRecord &record);
    void resetRecord(int slot) { setRecord(slot, NoteRecord::defaultFor(slot)); }

    QString savedText(int slot) const { return m_slots.at(slot).savedText; }
    // The record as the slot's file holds it (the defaults while there is none).
    const NoteRecord &diskRecord(int slot) const { return m_slots.at(slot).diskRecord; }

    // The importance the slot's LED shows; none while the slot holds no saved note.
    std::optional<int> ledImportance(int slot) const { return m_slots.at(slot).led; }
    bool hasSavedNote(int slot) const { return ledImportance(slot).has_value(); }

    // Reads every note file at start. A file that cannot be read leaves its slot at the defaults.
    // Returns the slots whose notes open by themselves (yellow and red).
    QList<int> load();

    // Writes the slot's record and `text`; only once it is on disk do the saved text and the LED
    // say so (an importance outside 0..3 leaves the LED as it is). An empty text removes the file.
    core::FileResult save(int slot, const QString &text);

    // Puts `shownText` (when there is any) into the archive with the slot's record, then removes
    // the note's file; the slot goes back to its defaults. On failure the slot is untouched.
    core::FileResult deleteNote(int slot, const QString &shownText);

    // Writes a note taken from the archive into the slot with its own record.
    core::FileResult recover(int slot, const NoteRecord &record, const QString &text);

signals:
    void ledChanged(int slot);

private:
    struct Slot {
        NoteRecord record;
        QString savedText; // lines ended by CR LF
        NoteRecord diskRecord;
        std::optional<int> led;
    };
    void setLed(int slot, std::optional<int> importance);
    std::array<Slot, NoteCount> m_slots;
};
