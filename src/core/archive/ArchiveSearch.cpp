#include "core/archive/ArchiveSearch.h"

#include "core/archive/ArchiveFile.h"
#include "core/archive/ArchiveReader.h"
#include "core/files/FileRead.h"
#include "core/files/LineReader.h"
#include "core/files/TextCodec.h"

namespace core {

namespace {
constexpr int HeaderLines = 6; // the deletion line and the five values

// Where a record's text begins: after its deletion line and five values.
qsizetype textStart(QByteArrayView record)
{
    LineReader<QByteArrayView> lines(record);
    QByteArrayView line;
    for (int i = 0; i < HeaderLines && lines.next(&line); ++i) {
    }
    return lines.pos();
}
} // namespace

void ArchiveSearch::start(QStringView word)
{
    m_finder = WordFinder(word);
    m_version = {};
    m_restarts = 0;
    restart();
    m_done = m_finder.isEmpty();
}

void ArchiveSearch::restart()
{
    m_offset = 0;
    m_record = 0;
    m_found.clear();
    m_done = false;
}

bool ArchiveSearch::step(std::chrono::nanoseconds budget)
{
    if (m_done)
        return false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + budget;
    ReadResult opened;
    const int fd = openForReading(archiveFilePath(m_folder), &opened, -1);
    if (fd < 0) {
        m_found.clear();
        m_done = true;
        return false;
    }
    FileVersion now;
    if (!versionOf(fd, &now)) {
        closeFile(fd);
        m_done = true;
        return false;
    }
    if (!(now == m_version)) {
        if (m_version.size >= 0)
            ++m_restarts;
        m_version = now;
        restart();
    }
    int looked = 0;
    const RecordWalk walked = walkRecords(fd, m_offset, now.size, [&](qint64, QByteArrayView record) {
        ++m_record;
        // The text as the window decodes it: the whole record decides between UTF-8 and
        // Windows-1252, as it was encoded whole.
        const QByteArrayView text = record.sliced(textStart(record));
        const QString decoded = isUtf8WithHighBytes(record) ? QString::fromUtf8(text) : fromWindows1252(text);
        if (m_finder.isIn(decoded))
            m_found.append(m_record);
        // The clock is asked every few records only.
        return ++looked % 64 != 0 || Clock::now() < until;
    });
    closeFile(fd);
    m_offset = walked.stopAt;
    if (walked.end != RecordWalk::End::Taken)
        m_done = true;
    return !m_done;
}

} // namespace core
