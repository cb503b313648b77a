#include "core/archive/ArchiveReader.h"

#include "core/archive/OpenFile.h"
#include "core/files/FileRead.h"

#include <cerrno>

namespace core {

namespace {
// A walk's chunk when it starts, and again after each record that fits into one.
constexpr qsizetype FirstChunk = 64 * 1024;
} // namespace

RecordWalk walkRecords(int fd, qint64 from, qint64 size, const RecordTaker &take)
{
    qsizetype chunk = FirstChunk;
    QByteArray buffer;
    for (;;) {
        const qsizetype length = qsizetype(qMin<qint64>(chunk, size - from));
        const bool atEnd = from + length == size;
        buffer.resize(length);
        if (length > 0 && !readAt(fd, from, buffer.data(), length))
            return {RecordWalk::End::ReadFailed, from};
        qsizetype pos = 0;
        qsizetype whole = 0;
        for (;;) {
            if (pos == length && atEnd)
                return {RecordWalk::End::FileEnd, from + pos};
            const RecordSpan span = spanRecord(buffer, pos, atEnd);
            if (span.kind == RecordSpan::Kind::NeedMore)
                break;
            if (span.kind == RecordSpan::Kind::Broken)
                return {RecordWalk::End::Broken, from + span.end};
            ++whole;
            const qsizetype start = pos;
            pos = span.end;
            if (!take(from + start, QByteArrayView(buffer).sliced(start, pos - start)))
                return {RecordWalk::End::Taken, from + pos};
        }
        // A record longer than the chunk: a larger one, from that record on. A record larger than
        // any note is where the archive cannot be read further, and is never read whole.
        if (whole == 0) {
            if (chunk >= DataFileLimit)
                return {RecordWalk::End::Broken, from};
            chunk *= 2;
        } else {
            chunk = FirstChunk;
        }
        from += pos;
    }
}

FileWalk walkRecordFile(const QString &path, const RecordTaker &take)
{
    FileWalk walked;
    const int fd = openForReading(path, &walked.opened, -1);
    if (fd < 0)
        return walked;
    walked.opened.status = ReadResult::Status::Read;
    FileVersion version;
    if (!versionOf(fd, &version)) {
        closeFile(fd);
        walked.opened.status = ReadResult::Status::Failed;
        walked.opened.error = qt_error_string(errno);
        return walked;
    }
    walked.opened.size = version.size;
    walked.walk = walkRecords(fd, 0, version.size, take);
    if (walked.walk.end == RecordWalk::End::ReadFailed)
        walked.opened.error = qt_error_string(errno);
    closeFile(fd);
    return walked;
}

bool ArchiveReader::walk(int fd, qint64 from, const std::function<bool(qint64)> &take)
{
    const RecordWalk walked =
        walkRecords(fd, from, m_version.size, [&](qint64 start, QByteArrayView record) { return take(start + record.size()); });
    if (walked.end == RecordWalk::End::ReadFailed)
        return false;
    if (walked.end != RecordWalk::End::Taken) {
        m_stopped = true;
        m_stopAt = walked.stopAt;
    }
    return true;
}

bool ArchiveReader::extendTo(int fd, qsizetype count)
{
    if (m_count >= count || m_stopped)
        return true;
    return walk(fd, m_frontier, [&](qint64 end) {
        ++m_count;
        m_frontier = end;
        if (m_count % MarkEvery == 0)
            m_marks.push_back(end);
        // Some way ahead, so that a walk reads each part of the file about once.
        return m_count < count || m_count % (64 * MarkEvery) != 0;
    });
}

qint64 ArchiveReader::endOf(int fd, qsizetype record)
{
    if (record == 0)
        return 0;
    if (record == m_count)
        return m_frontier;
    const qsizetype mark = record / MarkEvery;
    qsizetype at = mark * MarkEvery;
    qint64 end = mark == 0 ? 0 : m_marks[mark - 1];
    if (at == record)
        return end;
    const bool stopped = m_stopped;
    const qint64 stopAt = m_stopAt;
    const bool ok = walk(fd, end, [&](qint64 next) {
        end = next;
        return ++at < record;
    });
    // Records already indexed are read whole; the walk changes nothing of where indexing stopped.
    m_stopped = stopped;
    m_stopAt = stopAt;
    return ok && at == record ? end : -1;
}

ReadOutcome ArchiveReader::read(int n, ShownNote *shown)
{
    // The archive may grow beyond any note; its records may not (below).
    ReadResult opened;
    const int fd = openForReading(archiveFilePath(m_folder), &opened, -1);
    if (fd < 0)
        return opened.status == ReadResult::Status::Missing ? ReadOutcome{.noFile = true} : ReadOutcome{.readError = true};
    Version now;
    if (!versionOf(fd, &now)) {
        closeFile(fd);
        return {.readError = true};
    }
    if (!(now == m_version)) {
        m_version = now;
        m_marks.clear();
        m_count = 0;
        m_frontier = 0;
        m_stopped = false;
    }
    if (n < 1) {
        closeFile(fd);
        return {.atEnd = now.size == 0};
    }
    if (!extendTo(fd, n)) {
        closeFile(fd);
        m_version = {};
        return {.readError = true};
    }
    // The record to show is n, or the first one before it that cannot be read whole; the record
    // before it is read too, as what is on show after an error comes partly from it.
    const qsizetype target = qMin<qsizetype>(n, m_count + 1);
    const qint64 from = target >= 3 ? endOf(fd, target - 2) : 0;
    const qint64 to = target <= m_count ? endOf(fd, target) : (m_stopped ? m_stopAt : now.size);
    QByteArray bytes;
    const bool ok = from >= 0 && to >= from && (bytes.resize(qsizetype(to - from)), readAt(fd, from, bytes.data(), bytes.size()));
    closeFile(fd);
    if (!ok) {
        m_version = {};
        return {.readError = true};
    }
    ReadOutcome outcome = readRecords(bytes, target >= 2 ? 2 : 1, shown);
    if (!outcome.readError)
        outcome.atEnd = to == now.size;
    return outcome;
}

} // namespace core
