#pragma once
// One file per saved note: five header lines (the record) and the note's text.
#include "platform/FileIO.h"
#include "store/OnTop.h"

#include <QByteArray>
#include <QString>

namespace store {

QString noteFileName(int noteNumber); // "Memovane 3.txt"
QString noteFilePath(int noteNumber);

// The five header lines, each CR LF; the archive writes the same lines.
QByteArray formatRecordLines(const NoteRecord &record);
QByteArray formatNoteFile(const NoteRecord &record, const QString &text);

struct NoteFileContent {
    NoteRecord record;
    QString text; // everything after the fifth line end, decoded
};
// Missing header lines read as 0; values beyond 16 bits are held at the nearest bound. Without
// five line ends the whole file is the text.
NoteFileContent parseNoteFile(const QByteArray &bytes);

// The writing steps of a save: the file is replaced with the record and the text, or removed when
// the text is empty. On failure the old file is untouched.
platform::FileResult writeNoteFile(int noteNumber, const NoteRecord &record, const QString &text);

// A save of the slot: the file first; only when it is on disk do the bar's LED and NoteText say so
// (an LEDColor outside 0..3 leaves the LED as it is).
platform::FileResult saveNote(int slot, qint16 LEDColor, const QString &text);

// Reads every note file into the table at start, lights the LEDs and opens yellow and red notes
// through the bar. A file that cannot be read leaves the slot with its defaults.
void loadNotes();

} // namespace store
