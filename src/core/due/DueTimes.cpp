#include "core/due/DueTimes.h"

#include "core/due/WallClockAlarm.h"
#include "core/files/AtomicFile.h"
#include "core/files/FileSwap.h"
#include "core/files/ShownPath.h"
#include "core/Logging.h"
#include "core/sync/ConflictCopies.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace core {

namespace {
const char DueKey[] = "due file";
} // namespace

DueTimes::DueTimes(const DataFolder &data, const DataFolder &state, Clock clock, QObject *parent)
    : QObject(parent), m_data(data), m_state(state), m_clock(std::move(clock)), m_machine(dueMachineId(state.path()))
{
    if (!m_clock) {
        m_alarm = new WallClockAlarm(this);
        connect(m_alarm, &WallClockAlarm::rang, this, &DueTimes::check);
    }
}

DueTimes::~DueTimes() = default;

QDateTime DueTimes::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

QString DueTimes::filePath() const
{
    return dueFilePath(m_data);
}

void DueTimes::start()
{
    readFired();
    read();
    check();
}

void DueTimes::folderChanged()
{
    read();
}

std::optional<QDateTime> DueTimes::dueTime(int slot) const
{
    if (!isSlot(slot) || !m_entries[size_t(slot)])
        return std::nullopt;
    return m_entries[size_t(slot)]->due;
}

bool DueTimes::isShownDue(int slot) const
{
    return isSlot(slot) && m_shown.test(size_t(slot));
}

void DueTimes::seen(int slot)
{
    if (!isShownDue(slot))
        return;
    m_shown.reset(size_t(slot));
    emit dueChanged(slot);
}

void DueTimes::read()
{
    const QString path = filePath();
    std::optional<FileStamp> stamp;
    if (!stampOf(path, &stamp) || (m_looked && stamp == m_stamp))
        return;
    m_looked = true;
    m_stamp = stamp;
    const DueRead due = readDueFile(path);
    switch (due.status) {
    case ReadResult::Status::Missing:
        m_unusable.clear();
        take({});
        return;
    case ReadResult::Status::NotADataFile:
    case ReadResult::Status::Failed:
        m_unusable = due.error;
        emit problem(QLatin1String(DueKey),
                     tr("The due times of the notes cannot be read from \"%1\": %2. No note comes forward at its "
                        "time until the file is readable again.")
                         .arg(shownPath(path), due.error));
        return;
    case ReadResult::Status::Read:
        break;
    }
    if (!due.error.isEmpty()) {
        // What this run held stays, and is written anew at the next change.
        if (const FileResult moved = setAside(due.error); !moved) {
            m_unusable = moved.error;
            emit problem(QLatin1String(DueKey), moved.error);
        }
        return;
    }
    m_unusable.clear();
    take(due.entries);
}

FileResult DueTimes::setAside(const QString &why)
{
    const QString path = filePath();
    const QString folder = m_data.filePath(ConflictCopies::keptFolderName());
    QDir().mkdir(folder);
    int error = EEXIST;
    for (int n = 1; n <= 99 && error == EEXIST; ++n) {
        const QString kept = QDir(folder).filePath(n == 1 ? QStringLiteral("Memovane Due damaged.txt")
                                                           : QStringLiteral("Memovane Due damaged (%1).txt").arg(n));
        if (renameToFreeName(QFile::encodeName(path), QFile::encodeName(kept))) {
            syncFolder(folder);
            syncFolder(m_data.path());
            stampOf(path, &m_stamp);
            emit problem(QLatin1String(DueKey),
                         tr("The due times of the notes in \"%1\" are damaged (%2). The file was moved to \"%3\"; "
                            "set again the times it held.")
                             .arg(shownPath(path), why, shownPath(kept)));
            return {};
        }
        error = errno;
    }
    return FileResult::failure(tr("The due times of the notes in \"%1\" are damaged (%2), and the file could not be "
                                  "moved aside (%3): no due time can be set until it is removed.")
                                   .arg(shownPath(path), why, QString::fromLocal8Bit(std::strerror(error))));
}

void DueTimes::take(const DueEntries &entries)
{
    for (int slot = 0; slot < NoteCount; ++slot) {
        if (entries[size_t(slot)] == m_entries[size_t(slot)])
            continue;
        m_entries[size_t(slot)] = entries[size_t(slot)];
        // Another time is another event: the mark of the one before goes.
        m_shown.reset(size_t(slot));
        emit dueChanged(slot);
    }
    check();
}

FileResult DueTimes::setDue(int slot, const QDateTime &when)
{
    if (!isSlot(slot) || !when.isValid())
        return FileResult::failure(tr("That is no time."));
    QDateTime due = when.toUTC();
    due.setTime(QTime(due.time().hour(), due.time().minute(), due.time().second()));
    return write(slot, DueEntry{due, {}, m_machine});
}

FileResult DueTimes::clearDue(int slot)
{
    if (!isSlot(slot))
        return FileResult::failure(tr("That is no note."));
    return write(slot, DueEntry{std::nullopt, {}, m_machine});
}

FileResult DueTimes::write(int slot, DueEntry entry)
{
    const QString path = filePath();
    const DueRead disk = readDueFile(path);
    if (disk.status == ReadResult::Status::NotADataFile || disk.status == ReadResult::Status::Failed)
        return FileResult::failure(
            tr("The due time cannot be kept in \"%1\": %2.").arg(shownPath(path), disk.error));
    if (disk.status == ReadResult::Status::Read && !disk.error.isEmpty())
        if (const FileResult moved = setAside(disk.error); !moved)
            return moved;
    DueEntries merged = mergeDueEntries(m_entries, disk.error.isEmpty() ? disk.entries : DueEntries{});
    // Later than whatever the note held, also where this machine's clock is behind the one that
    // set it: what the user just did is what counts.
    QDateTime setAt = now().toUTC();
    if (const std::optional<DueEntry> &held = merged[size_t(slot)]; held && held->setAt >= setAt)
        setAt = held->setAt.addMSecs(1);
    entry.setAt = setAt;
    merged[size_t(slot)] = entry;
    if (const FileResult written = replaceFile(path, formatDueFile(merged)); !written)
        return written;
    stampOf(path, &m_stamp);
    m_looked = true;
    m_unusable.clear();
    take(merged);
    return {};
}

void DueTimes::readFired()
{
    const DueRead fired = readDueFile(m_state.filePath(u"Memovane Due fired.txt"));
    if (fired.status == ReadResult::Status::Read && fired.error.isEmpty())
        m_fired = fired.entries;
}

void DueTimes::markFired(int slot, const DueEntry &entry)
{
    m_fired[size_t(slot)] = entry;
    // Should it fail, the time comes once more at the next start: nothing is lost by that.
    const QString path = m_state.filePath(u"Memovane Due fired.txt");
    if (const FileResult written = replaceFile(path, formatDueFile(m_fired)); !written)
        qCWarning(logSync) << "cannot mark a due time as come:" << written.error;
}

void DueTimes::check()
{
    const QDateTime at = now();
    for (int slot = 0; slot < NoteCount; ++slot) {
        const std::optional<DueEntry> &entry = m_entries[size_t(slot)];
        if (!entry || !entry->due || *entry->due > at || m_fired[size_t(slot)] == entry)
            continue;
        markFired(slot, *entry);
        m_shown.set(size_t(slot));
        emit dueChanged(slot);
        emit cameDue(slot);
    }
    arm();
}

void DueTimes::arm()
{
    std::optional<QDateTime> next;
    for (int slot = 0; slot < NoteCount; ++slot) {
        const std::optional<DueEntry> &entry = m_entries[size_t(slot)];
        if (entry && entry->due && m_fired[size_t(slot)] != entry && (!next || *entry->due < *next))
            next = entry->due;
    }
    m_next = next;
    if (m_alarm)
        m_alarm->ringAt(next);
}

} // namespace core
