#pragma once
// The archive of deleted notes: records newest first, each a deletion line, the five header lines
// of a note file, the text and an end line holding RecordMark alone. Records have no index; record
// N is found by reading records 1 to N from the start.
#include "core/archive/ArchiveRecords.h"
#include "core/files/AtomicFile.h"
#include "core/files/DataFolder.h"
#include "core/notes/NoteRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace core {

QString archiveFilePath(const DataFolder &folder);

// The date in the locale's short format, " at ", the time with seconds. The time uses the
// locale's long time format with the time zone taken out: that is the format that carries the
// seconds in every locale, where the short one often has none and has no fixed place to add them.
QString deletionLine(const QDateTime &when, const QLocale &locale = QLocale::system());

// One record as it stands in the file. The deletion line and the text are encoded together, so a
// record is either all Windows-1252 or all UTF-8 and reads back with one decision.
QByteArray formatRecord(const QString &deletionLine, const NoteRecord &record, const QString &text);

// Puts a record dated `now` in front of the archive, creating the file if needed. The old records
// are copied byte for byte. Callers archive only non-empty texts.
core::FileResult putInFront(const DataFolder &folder, const NoteRecord &record, const QString &text,
                            const QDateTime &now);

// Whether the archive's newest record holds `text` with `record`, whatever its deletion line: a
// delete that a crash cut short after its record was put there is finished without a second one.
bool newestRecordHolds(const DataFolder &folder, const NoteRecord &record, const QString &text);

core::FileResult emptyArchive(const DataFolder &folder);

// The header values of the record read last, as the archive window holds them: Color, LEDColor
// and Left as parsed; Size and Top rounded into 16 bits when read.
struct ShownRecord {
    double color = 0;
    qint16 size = 0;
    double importance = 0;
    double left = 0;
    qint16 top = 0;
};

// What a read leaves on show. Each step of a record overwrites its own part, so after a read error
// this holds the last complete record as far as the failing one got. An unset optional means no
// step of this read touched that part.
struct ShownNote {
    std::optional<QString> deletionLine;
    ShownRecord record; // in: the values before the read
    std::optional<QString> text; // every text line followed by CR LF
};

struct ReadOutcome {
    bool noFile = false; // only from readArchiveFile
    bool readError = false; // a line read past the end, a 16-bit value that does not fit, or an unreadable file
    bool atEnd = false; // nothing follows the last record read: it is the oldest
};

// Reads records 1 to n (none when n < 1) in a single pass.
ReadOutcome readRecords(QByteArrayView fileBytes, int n, ShownNote *shown);

// The same on the archive file as it is now.
ReadOutcome readArchiveFile(const DataFolder &folder, int n, ShownNote *shown);

} // namespace core
