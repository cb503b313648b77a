#pragma once
// One file per saved note: five header lines (the record) and the note's text.
#include "core/AtomicFile.h"
#include "core/NoteRecord.h"

#include <QByteArray>
#include <QString>

namespace core {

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
core::FileResult writeNoteFile(int noteNumber, const NoteRecord &record, const QString &text);

} // namespace core
