#include "core/sync/FolderWatcher.h"

#include "core/archive/ArchiveFile.h"
#include "core/files/AtomicFile.h"
#include "core/files/Checksum.h"
#include "core/files/ShownPath.h"
#include "core/Logging.h"
#include "core/notes/NoteFile.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace core {

namespace {
constexpr int DefaultQuietMs = 150;
// A file changed this shortly before its check may change again within the same tick of the
// file system's clock, unseen by its times: it is read again at the next check.
constexpr qint64 RacyNs = 1'000'000'000;

// Reads a slot's file: its bytes, nullopt when there is none. A file that exists but cannot be
// read (mid-replace, permissions) gives an error, so the slot keeps what it knew until later;
// something that is no note at all (a pipe, a file larger than any note) is never read and is
// told by its reason.
struct SlotRead {
    bool ok = true;
    std::optional<QByteArray> bytes;
    QString unusable;
};
SlotRead readSlotFile(const QString &path)
{
    ReadResult read = readDataFile(path);
    switch (read.status) {
    case ReadResult::Status::Read: return {true, std::move(read.bytes), {}};
    case ReadResult::Status::Missing: return {};
    case ReadResult::Status::NotADataFile: return {true, std::nullopt, read.error};
    case ReadResult::Status::Failed: break;
    }
    return {false, std::nullopt, {}};
}
} // namespace

FolderWatcher::FolderWatcher(const DataFolder &folder, QObject *parent)
    : QObject(parent), m_folder(QDir(folder.path()).absolutePath()), m_events(m_folder.path())
{
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(DefaultQuietMs);
    connect(&m_quietTimer, &QTimer::timeout, this, &FolderWatcher::checkNow);
    connect(&m_events, &FolderEvents::changed, this, &FolderWatcher::onEvent);
    setWatchProblem(m_events.watch());
    stampOf(archiveFilePath(m_folder), &m_archive);
    // Looked at as a check does, so that a note the program then reads with the same bytes is not
    // read again at the first check. A long note is only looked at: the program reads it later,
    // and a file whose stamp is older than that read stands for the bytes it reads.
    for (int slot = 0; slot < NoteCount; ++slot) {
        std::optional<Stamp> stamp;
        if (look(slot, &stamp) && !stamp)
            continue;
        if (stamp && stamp->size > LongNoteBytes) {
            m_known[slot] = Known{true, stamp->size, 0, std::nullopt, QString(), true};
            trustStamp(&m_known[slot], stamp);
            continue;
        }
        const SlotRead read = readSlotFile(filePath(slot));
        if (!read.ok)
            continue;
        if (!read.unusable.isEmpty()) {
            m_known[slot] = Known{true, -1, 0, std::nullopt, read.unusable};
            continue;
        }
        m_known[slot] = knownFrom(read.bytes);
        trustStamp(&m_known[slot], stamp);
    }
}

FolderWatcher::~FolderWatcher() = default;

void FolderWatcher::noteRead(int slot, const std::optional<QByteArray> &bytes)
{
    if (!isSlot(slot))
        return;
    Known now = knownFrom(bytes);
    Known &known = m_known[slot];
    // The bytes the file had at its last look: what its stamp stands for is still known, and the
    // file is read again only once the stamp changes. Otherwise no stamp: the file on disk is read
    // once more, since it may already be a later one.
    if (known.stamp && known.unusable.isEmpty() && now.exists == known.exists && now.size == known.size &&
        (now.checksum == known.checksum || known.unread))
        now.stamp = known.stamp;
    known = now;
    onEvent();
}

void FolderWatcher::setCoalescing(int quietMs, int longestMs)
{
    m_quietTimer.setInterval(quietMs);
    m_longestMs = longestMs;
}

FolderWatcher::Known FolderWatcher::knownFrom(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return {};
    return {true, bytes->size(), crc32c(*bytes), std::nullopt, QString()};
}

QString FolderWatcher::filePath(int slot) const
{
    return noteFilePath(m_folder, slot);
}

// Every event only (re)starts the quiet timer: a temporary written and renamed, or a file
// rewritten in several writes, is read once when it has settled.
void FolderWatcher::onEvent()
{
    if (!m_quietTimer.isActive())
        m_pendingSince.start();
    else if (m_pendingSince.elapsed() >= m_longestMs)
        return; // already due; a steady stream must not put the reading off for ever
    m_quietTimer.start();
}

void FolderWatcher::setWatchProblem(const QString &reason)
{
    const QString problem =
        reason.isEmpty() ? QString()
                         : QCoreApplication::translate("FolderWatcher", "Memovane cannot watch its data folder \"%1\" (%2): notes "
                                                                         "changed there by another machine or program show only "
                                                                         "once Memovane is started again.")
                               .arg(shownPath(m_folder.path()), reason);
    if (problem == m_watchProblem)
        return;
    m_watchProblem = problem;
    emit watchProblemChanged(problem);
}

void FolderWatcher::checkNow()
{
    m_quietTimer.stop();
    setWatchProblem(m_events.watch());
    for (int slot = 0; slot < NoteCount; ++slot)
        checkSlot(slot);
    checkArchive();
    emit folderChecked();
}

void FolderWatcher::checkArchive()
{
    std::optional<Stamp> now;
    if (!stampOf(archiveFilePath(m_folder), &now) || now == m_archive)
        return;
    m_archive = now;
    emit archiveChanged();
}

bool FolderWatcher::look(int slot, std::optional<Stamp> *stamp) const
{
    return stampOf(filePath(slot), stamp);
}

// Trusted only when the read surely saw the bytes these times stand for.
void FolderWatcher::trustStamp(Known *read, const std::optional<Stamp> &stamp)
{
    if (!read->exists || !stamp || stamp->size != read->size)
        return;
    if (clockNs() - std::max(stamp->modified, stamp->changed) > RacyNs)
        read->stamp = stamp;
}

void FolderWatcher::checkSlot(int slot)
{
    const std::optional<Change> change = lookAtSlot(slot);
    if (!change)
        return;
    if (!change->unusable.isEmpty())
        emit noteUnusable(slot, change->unusable);
    else
        emit noteChangedOutside(slot, change->bytes);
}

std::optional<FolderWatcher::Change> FolderWatcher::lookAtSlot(int slot)
{
    if (!isSlot(slot))
        return std::nullopt;
    Known &known = m_known[slot];
    std::optional<Stamp> stamp;
    if (!look(slot, &stamp))
        return std::nullopt; // cannot be looked at now: the slot keeps what it knew
    if (!stamp && !known.exists)
        return std::nullopt;
    if (stamp && known.exists && known.stamp == stamp)
        return std::nullopt;
    const SlotRead read = readSlotFile(filePath(slot));
    if (!read.ok)
        return std::nullopt;
    if (!read.unusable.isEmpty()) {
        const bool told = known.exists && known.unusable == read.unusable;
        known = Known{true, -1, 0, std::nullopt, read.unusable};
        if (told)
            return std::nullopt;
        qCDebug(logSync) << "note" << numberOf(slot) << "is no note:" << read.unusable;
        return Change{std::nullopt, read.unusable};
    }
    Known now = knownFrom(read.bytes);
    trustStamp(&now, stamp);
    const bool same = now.exists == known.exists && now.size == known.size && now.checksum == known.checksum &&
                      known.unusable.isEmpty() && !known.unread;
    known = now;
    if (same)
        return std::nullopt;
    if (read.bytes)
        qCDebug(logSync) << "note" << numberOf(slot) << "changed outside:" << read.bytes->size() << "bytes";
    else
        qCDebug(logSync) << "note" << numberOf(slot) << "removed outside";
    return Change{read.bytes, QString()};
}

} // namespace core
