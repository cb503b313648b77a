#include "core/archive/ArchiveFile.h"

#include "core/archive/ArchiveMerge.h"
#include "core/files/LineReader.h"
#include "core/files/NumberText.h"
#include "core/files/TextCodec.h"
#include "core/notes/NoteFile.h"

#include <algorithm>

namespace core {

namespace {

bool isEndLine(QStringView line)
{
    return line.size() == 1 && line[0] == QLatin1Char(RecordMark);
}

// A text line of record marks alone is written with one mark more, so that none ends a record.
bool isMarksAlone(QStringView line)
{
    if (line.isEmpty())
        return false;
    for (QChar c : line)
        if (c != QLatin1Char(RecordMark))
            return false;
    return true;
}

// Split into lines as the reader splits them.
QString escapedText(const QString &text)
{
    if (!text.contains(QLatin1Char(RecordMark)))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    LineReader<QStringView> lines(text);
    QStringView line;
    for (qsizetype from = 0; lines.next(&line); from = lines.pos()) {
        if (isMarksAlone(line))
            out += QLatin1Char(RecordMark);
        out += QStringView(text).sliced(from, lines.pos() - from);
    }
    return out;
}

constexpr int HeaderLines = 6; // the deletion line and the five values

// The record starting at `from`, as far as it reaches, decoded with one decision for the whole
// record, as it was encoded.
QString decodedRecord(QByteArrayView bytes, qsizetype from)
{
    return core::decodeText(bytes.sliced(from, spanRecord(bytes, from).end - from));
}

// The values of a record whose first `lines` lines (its deletion line among them) were read.
void takeValues(QByteArrayView record, int lines, ShownRecord *r)
{
    LineReader<QByteArrayView> in(record);
    QByteArrayView line;
    in.next(&line);
    for (int field = 1; field < lines && in.next(&line); ++field) {
        const double value = core::leadingNumber(line);
        switch (field) {
        case 1: r->color = value; break;
        case 2: core::toInt16(value, &r->size); break;
        case 3: r->importance = value; break;
        case 4: r->left = value; break;
        case 5: core::toInt16(value, &r->top); break;
        }
    }
}

QString deletionLineOf(QStringView record)
{
    LineReader<QStringView> lines(record);
    QStringView line;
    lines.next(&line);
    return line.toString();
}

QString textOf(QStringView record)
{
    LineReader<QStringView> lines(record);
    QStringView line;
    for (int i = 0; i < HeaderLines; ++i)
        lines.next(&line);
    QString text;
    text.reserve(record.size() - lines.pos() + 2);
    while (lines.next(&line) && !isEndLine(line)) {
        text += isMarksAlone(line) ? line.sliced(1) : line;
        text += u"\r\n";
    }
    return text;
}

QString timeFormatWithSeconds(const QLocale &locale)
{
    const QString full = locale.timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (QChar c : full) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        format += c;
    }
    format.replace(QStringLiteral("()"), QString());
    format.replace(QStringLiteral("  "), QStringLiteral(" "));
    return format.trimmed();
}

} // namespace

QString archiveFilePath(const DataFolder &folder)
{
    return folder.filePath(u"Memovane Archive.txt");
}

QString deletionLine(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" at ")
        + locale.toString(when.time(), timeFormatWithSeconds(locale));
}

QByteArray formatRecord(const QString &deletionLine, const NoteRecord &record, const QString &text)
{
    // The header lines are ASCII, so encoding them with the rest changes none of their bytes.
    const QLatin1StringView lineEnd("\r\n");
    const QString all = deletionLine + lineEnd + QLatin1StringView(core::formatRecordLines(record)) + escapedText(text) + lineEnd
        + QLatin1Char(RecordMark) + lineEnd;
    return core::encodeText(all);
}

core::FileResult putInFront(const DataFolder &folder, const NoteRecord &record, const QString &text,
                            const QDateTime &now)
{
    return core::prependToFile(archiveFilePath(folder), formatRecord(deletionLine(now), record, text),
                               takeInDisplacedArchive);
}

bool newestRecordHolds(const DataFolder &folder, const NoteRecord &record, const QString &text)
{
    const QByteArray mine = formatRecord(deletionLine(QDateTime::currentDateTime()), record, text);
    const QByteArrayView rest = QByteArrayView(mine).sliced(mine.indexOf("\r\n") + 2);
    // Only as much of the archive as a deletion line and this record can take up.
    const ReadResult read = readDataFileStart(archiveFilePath(folder), 0, mine.size() + 1024);
    if (read.status != ReadResult::Status::Read)
        return false;
    const qsizetype firstLineEnd = read.bytes.indexOf("\r\n");
    return firstLineEnd >= 0 && QByteArrayView(read.bytes).sliced(firstLineEnd + 2).startsWith(rest);
}

core::FileResult emptyArchive(const DataFolder &folder)
{
    return core::removeFileIfExists(archiveFilePath(folder));
}

ReadOutcome readRecords(QByteArrayView bytes, int n, ShownNote *shown)
{
    // Each step of a record overwrites its own part; only the record whose deletion line was read
    // last and the one whose text was begun last stay on show, so only those two are decoded,
    // once the pass is over.
    qsizetype lineFrom = -1;
    qsizetype textFrom = -1;
    qsizetype pos = 0;
    ReadOutcome outcome;
    for (int i = 1; i <= n; ++i) {
        const RecordSpan span = spanRecord(bytes, pos);
        if (span.headerLines > 0)
            lineFrom = pos;
        takeValues(bytes.sliced(pos), span.headerLines, &shown->record);
        if (span.textBegun)
            textFrom = pos;
        if (span.kind != RecordSpan::Kind::Whole) {
            outcome.readError = true;
            break;
        }
        pos = span.end;
    }
    outcome.atEnd = !outcome.readError && pos >= bytes.size();

    if (lineFrom >= 0) {
        const QString record = decodedRecord(bytes, lineFrom);
        shown->deletionLine = deletionLineOf(record);
        if (textFrom == lineFrom)
            shown->text = textOf(record);
    }
    if (textFrom >= 0 && textFrom != lineFrom)
        shown->text = textOf(decodedRecord(bytes, textFrom));
    return outcome;
}

ReadOutcome readArchiveFile(const DataFolder &folder, int n, ShownNote *shown)
{
    const QString path = archiveFilePath(folder);
    const ReadResult read = readDataFile(path);
    if (read.status == ReadResult::Status::Missing)
        return {.noFile = true};
    if (read.status != ReadResult::Status::Read)
        return {.readError = true};
    return readRecords(read.bytes, n, shown);
}

} // namespace core
