#include "core/ArchiveMerge.h"

#include "core/ArchiveFile.h"

#include <QSet>

namespace core {

namespace {

// The line from `pos`, and where the next begins: a line ends at CR LF, at a CR alone or at the end.
struct Line {
    QByteArrayView text;
    qsizetype next = 0;
};
Line lineAt(QByteArrayView all, qsizetype pos)
{
    qsizetype cr = all.indexOf('\r', pos);
    if (cr < 0)
        return {all.sliced(pos), all.size()};
    qsizetype next = cr + 1;
    if (next < all.size() && all[next] == '\n')
        ++next;
    return {all.sliced(pos, cr - pos), next};
}

// A record compared without its last line break: a last end line that the file ends without one
// is the same record as one that has it.
QByteArrayView withoutBreak(QByteArrayView record)
{
    if (record.endsWith("\r\n"))
        return record.chopped(2);
    if (record.endsWith('\r'))
        return record.chopped(1);
    return record;
}

constexpr int HeaderLines = 6; // the deletion line and the five values

} // namespace

ArchiveRecords splitArchive(QByteArrayView bytes)
{
    ArchiveRecords out;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype start = pos;
        int lines = 0;
        bool ended = false;
        while (pos < bytes.size()) {
            const Line line = lineAt(bytes, pos);
            pos = line.next;
            ++lines;
            if (lines > HeaderLines && line.text.size() == 1 && line.text[0] == RecordMark) {
                ended = true;
                break;
            }
        }
        if (!ended) {
            out.whole = false;
            break;
        }
        out.records.append(bytes.sliced(start, pos - start));
    }
    return out;
}

bool holdsRecord(QByteArrayView archive, QByteArrayView record)
{
    const QByteArrayView wanted = withoutBreak(record);
    for (QByteArrayView r : splitArchive(archive).records)
        if (withoutBreak(r) == wanted)
            return true;
    return false;
}

std::optional<QByteArray> mergeArchiveCopy(QByteArrayView archive, QByteArrayView copy)
{
    const ArchiveRecords theirs = splitArchive(copy);
    if (!theirs.whole)
        return std::nullopt;
    QSet<QByteArray> ours;
    for (QByteArrayView r : splitArchive(archive).records)
        ours.insert(withoutBreak(r).toByteArray());
    QByteArray merged;
    for (QByteArrayView r : theirs.records) {
        if (ours.contains(withoutBreak(r).toByteArray()))
            continue;
        merged += r;
        // Put in front of other records, the copy's last end line needs the break it lacked.
        if (!r.endsWith('\r') && !r.endsWith('\n'))
            merged += "\r\n";
    }
    if (merged.isEmpty())
        return archive.toByteArray();
    merged += archive;
    return merged;
}

} // namespace core
