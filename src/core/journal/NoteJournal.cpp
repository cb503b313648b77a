#include "core/journal/NoteJournal.h"

#include "core/files/FileSystem.h"
#include "core/journal/JournalFile.h"
#include "core/Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <cerrno>

namespace core {

namespace {
using Clock = std::chrono::steady_clock;
} // namespace

DataFolder NoteJournal::journalFolder(const DataFolder &data)
{
    const QString local = machineLocalRoot();
    if (local.isEmpty())
        return data;
    // One folder per data folder, however its name is spelt or cased.
    QString canonical = QFileInfo(data.path()).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(data.path()).absoluteFilePath());
    const QByteArray key = QCryptographicHash::hash(canonical.toLower().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString dir = local + QStringLiteral("/journal-") + QString::fromLatin1(key);
    return QDir().mkpath(dir) ? DataFolder(dir) : data;
}

NoteJournal::NoteJournal(const DataFolder &data, QObject *parent) : QObject(parent), m_folder(journalFolder(data))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(HandOffMs);
    connect(&m_timer, &QTimer::timeout, this, &NoteJournal::handOff);
    m_retryTimer.setInterval(RetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &NoteJournal::retry);
    m_worker = std::thread([this] { run(); });
}

NoteJournal::~NoteJournal()
{
    handOff();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void NoteJournal::update(int slot, const NoteRecord &record, const QString &text)
{
    if (!isSlot(slot) || m_refused[slot])
        return;
    m_pending[slot] = {record, text, {}, true, {}}; // the text is shared, not copied
    remember(slot, record, text, {});
    m_touched[slot] = true;
    // Not restarted by later changes: under steady typing the oldest change still leaves in time.
    if (!m_timer.isActive())
        m_timer.start();
}

void NoteJournal::update(int slot, const NoteRecord &record, std::function<QString()> text)
{
    if (!isSlot(slot) || m_refused[slot])
        return;
    remember(slot, record, {}, text);
    m_pending[slot] = {record, {}, std::move(text), true, {}};
    m_touched[slot] = true;
    if (!m_timer.isActive())
        m_timer.start();
}

namespace {
// Typing at the end of what was typed, or erasing it again, extends the edit before.
bool merged(JournalFile::Edit &last, const JournalFile::Edit &next)
{
    const qsizetype lastEnd = last.position + last.inserted.size();
    if (next.removed == 0 && next.position == lastEnd) {
        last.inserted += next.inserted;
        return true;
    }
    if (next.inserted.isEmpty() && next.position + next.removed == lastEnd && next.position >= last.position) {
        last.inserted.chop(next.removed);
        return true;
    }
    return false;
}
} // namespace

void NoteJournal::edit(int slot, const NoteRecord &record, const QList<JournalFile::Edit> &edits,
                       std::function<QString()> text)
{
    if (!isSlot(slot) || m_refused[slot])
        return;
    auto [it, fresh] = m_pending.try_emplace(slot);
    Pending &p = it->second;
    if (fresh)
        p.whole = false;
    p.record = record;
    remember(slot, record, {}, text);
    p.source = std::move(text); // a journal written anew reads the text as it is by then
    if (!p.whole) {
        for (const JournalFile::Edit &e : edits)
            if (p.edits.isEmpty() || !merged(p.edits.last(), e))
                p.edits.append(e);
    }
    m_touched[slot] = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void NoteJournal::setFileVersion(int slot, const QByteArray &version)
{
    if (isSlot(slot))
        m_fileVersion[slot] = version;
}

void NoteJournal::settle(int slot)
{
    if (isSlot(slot) && m_latest[slot].source) {
        m_latest[slot].text = m_latest[slot].source();
        m_latest[slot].source = nullptr;
    }
    const auto it = m_pending.find(slot);
    if (it == m_pending.end() || !it->second.source)
        return;
    it->second.text = it->second.source();
    it->second.source = nullptr;
}

void NoteJournal::handOff()
{
    m_timer.stop();
    if (m_pending.empty())
        return;
    bool needsWhole[NoteCount];
    {
        std::lock_guard lock(m_mutex);
        std::copy(std::begin(m_needsWhole), std::end(m_needsWhole), std::begin(needsWhole));
    }
    const auto now = Clock::now();
    for (auto &[slot, p] : m_pending) {
        Base &base = m_base[slot];
        qint64 appending = 0;
        for (const JournalFile::Edit &e : p.edits)
            appending += 24 + e.inserted.size() * 3;
        const bool rewriteDue = base.appended + appending >= RewriteAfterBytes
                                && now - base.since >= std::chrono::milliseconds(RewriteAfterMs);
        if (!p.whole && base.valid && base.record == p.record && !needsWhole[slot] && !rewriteDue) {
            base.appended += appending;
            p.source = nullptr; // not needed: the edits say it
            continue;
        }
        p.whole = true;
        p.edits.clear();
        settle(slot);
        base = {true, p.record, now, 0};
    }
    {
        std::lock_guard lock(m_mutex);
        for (auto &[slot, p] : m_pending) {
            Job &job = m_queue[slot];
            if (p.whole) {
                job.whole = std::pair(p.record, std::move(p.text));
                job.fileVersion = m_fileVersion[slot];
                job.edits.clear();
                m_needsWhole[slot] = false;
            } else {
                job.edits += p.edits;
            }
        }
    }
    m_pending.clear();
    m_wake.notify_all();
}

void NoteJournal::remember(int slot, const NoteRecord &record, const QString &text, std::function<QString()> source)
{
    m_latest[slot] = {true, record, text, std::move(source)};
}

void NoteJournal::forget(int slot)
{
    m_latest[slot] = {};
    setAtRisk(slot, false);
}

void NoteJournal::onWriteOutcome(int slot, bool failed, unsigned generation)
{
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation[slot])
            return; // let go since: nothing of it is at stake
    }
    setAtRisk(slot, failed);
}

void NoteJournal::setAtRisk(int slot, bool atRisk)
{
    if (m_atRisk[slot] != atRisk) {
        m_atRisk[slot] = atRisk;
        emit atRiskChanged(slot, atRisk);
    }
    const bool any = std::any_of(std::begin(m_atRisk), std::end(m_atRisk), [](bool b) { return b; });
    if (any && !m_retryTimer.isActive())
        m_retryTimer.start();
    else if (!any)
        m_retryTimer.stop();
}

// Nothing new was typed since the write failed, or the typing would have tried again: the note's
// journal is written anew from what it must hold.
void NoteJournal::retry()
{
    bool handed = false;
    for (int slot = 0; slot < NoteCount; ++slot) {
        const Latest &latest = m_latest[slot];
        if (!m_atRisk[slot] || !latest.valid || m_pending.count(slot))
            continue;
        m_pending[slot] = {latest.record, latest.text, latest.source, true, {}};
        handed = true;
    }
    if (handed)
        handOff();
}

void NoteJournal::refuse(int slot)
{
    if (!isSlot(slot))
        return;
    forget(slot);
    m_refused[slot] = true;
    m_pending.erase(slot);
    m_base[slot].valid = false;
    std::lock_guard lock(m_mutex);
    m_queue.erase(slot);
    ++m_generation[slot]; // a write in flight is dropped, not renamed over the file
}

void NoteJournal::discard(int slot)
{
    if (!isSlot(slot) || m_refused[slot])
        return;
    m_pending.erase(slot);
    m_base[slot].valid = false;
    forget(slot);
    {
        // Under the lock a write of the worker is either renamed before the removal or not at all.
        std::lock_guard lock(m_mutex);
        m_queue.erase(slot);
        ++m_generation[slot];
        JournalFile::remove(m_folder, slot);
        if (!m_syncDue) {
            m_syncDue = true;
            m_syncAt = Clock::now() + std::chrono::milliseconds(SyncDelayMs);
        }
    }
    m_touched[slot] = true;
    m_wake.notify_all();
}

void NoteJournal::discardAll()
{
    m_timer.stop();
    m_pending.clear();
    for (Base &base : m_base)
        base.valid = false;
    for (int slot = 0; slot < NoteCount; ++slot)
        forget(slot);
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        for (int slot = 0; slot < NoteCount; ++slot) {
            ++m_generation[slot];
            if (m_touched[slot] && !m_refused[slot])
                JournalFile::remove(m_folder, slot);
        }
    }
    // The program ends next: the removals are flushed here rather than left to the worker.
    syncFolder(m_folder.path());
}

void NoteJournal::flushNow()
{
    handOff();
    std::unique_lock lock(m_mutex);
    const quint64 target = ++m_flushWanted;
    m_wake.notify_all();
    m_done.wait(lock, [&] { return m_flushDone >= target; });
}

void NoteJournal::run()
{
    // The slot's journal as last placed, open for appending and flushing.
    struct Current {
        int fd = -1;
        unsigned generation = 0;
        quint32 chain = 0;
        bool unflushed = false;
        qint64 size = 0; // what the file holds, edits appended included
    };
    std::array<Current, NoteCount> current;
    const auto closeCurrent = [&](int slot) {
        if (current[slot].fd >= 0)
            closeDescriptor(current[slot].fd);
        current[slot] = {};
    };
    QString lastError;
    const auto report = [&](const FileResult &result) {
        if (!result)
            qCInfo(logJournal).noquote() << result.error;
        if (result || result.error == lastError)
            return;
        lastError = result.error;
        QMetaObject::invokeMethod(this, [this, error = result.error] { emit writeFailed(error); }, Qt::QueuedConnection);
    };
    // Tells the caller's thread whether the slot's latest typing reached the file, unless its
    // journal was let go meanwhile.
    bool failing[NoteCount] = {};
    unsigned toldGeneration[NoteCount] = {};
    const auto tell = [&](int slot, bool failed, unsigned generation) {
        if (failing[slot] == failed && toldGeneration[slot] == generation)
            return;
        failing[slot] = failed;
        toldGeneration[slot] = generation;
        QMetaObject::invokeMethod(
            this, [this, slot, failed, generation] { onWriteOutcome(slot, failed, generation); }, Qt::QueuedConnection);
    };
    const auto syncSoon = [&] {
        if (!m_syncDue) {
            m_syncDue = true;
            m_syncAt = Clock::now() + std::chrono::milliseconds(SyncDelayMs);
        }
    };

    std::unique_lock lock(m_mutex);
    for (;;) {
        while (!m_stop && m_queue.empty() && m_flushWanted == m_flushDone) {
            if (!m_syncDue)
                m_wake.wait(lock);
            else if (m_wake.wait_until(lock, m_syncAt) == std::cv_status::timeout)
                break;
        }
        std::map<int, Job> batch;
        batch.swap(m_queue);
        const quint64 flushTarget = m_flushWanted;
        unsigned generation[NoteCount];
        std::copy(std::begin(m_generation), std::end(m_generation), generation);
        lock.unlock();

        for (const auto &[slot, job] : batch) {
            if (current[slot].fd >= 0 && current[slot].generation != generation[slot])
                closeCurrent(slot); // discarded: that file is gone
            if (job.whole) {
                quint32 chain = 0;
                JournalFile file(m_folder, slot);
                const QByteArray encoded = JournalFile::encode(slot, job.whole->first, job.whole->second, &chain, job.fileVersion);
                FileResult result = file.write(encoded);
                if (result && m_placingHook)
                    m_placingHook(slot);
                bool placed = false;
                if (result) {
                    std::lock_guard guard(m_mutex);
                    if (m_generation[slot] == generation[slot]) {
                        // The version about to be replaced is let go first: Windows renames
                        // nothing over a file that is open.
                        closeCurrent(slot);
                        result = file.place();
                        placed = bool(result);
                        if (placed)
                            syncSoon();
                        else
                            m_needsWhole[slot] = true;
                    } else {
                        file.drop(); // discarded meanwhile
                        qCDebug(logJournal) << "dropped a version of note" << numberOf(slot);
                    }
                } else {
                    std::lock_guard guard(m_mutex);
                    m_needsWhole[slot] = true;
                }
                // Replaced, or left behind by a failure: no edit is appended to the file before.
                closeCurrent(slot);
                if (placed)
                    current[slot] = {file.takeDescriptor(), generation[slot], chain, true, encoded.size()};
                report(result);
                tell(slot, !result, generation[slot]);
                if (result)
                    lastError.clear(); // a later failure is news again
            }
            if (job.edits.isEmpty())
                continue;
            Current &c = current[slot];
            quint32 chain = c.chain;
            const QByteArray bytes = JournalFile::encodeEdits(job.edits, &chain);
            std::lock_guard guard(m_mutex);
            if (m_generation[slot] != generation[slot])
                continue; // discarded meanwhile
            if (c.fd < 0) {
                m_needsWhole[slot] = true; // the file these edits follow was never placed
                continue;
            }
            // Under the lock: a discard removes the file either before this or after it. Past the
            // journal's limit the reader would refuse it all: the next version is written whole,
            // and refused in turn while it is too large.
            const bool tooLarge = c.size + bytes.size() > JournalFile::Limit;
            if (tooLarge || !writeAll(c.fd, bytes.constData(), bytes.size())) {
                const int error = tooLarge ? EFBIG : errno;
                m_needsWhole[slot] = true;
                closeCurrent(slot);
                report(JournalFile::writeFailure(m_folder.filePath(JournalFile::fileName(slot)), error));
                tell(slot, true, generation[slot]);
                continue;
            }
            c.chain = chain;
            c.size += bytes.size();
            c.unflushed = true;
            syncSoon();
            tell(slot, false, generation[slot]);
        }

        lock.lock();
        if (m_syncDue && (flushTarget > m_flushDone || m_stop || Clock::now() >= m_syncAt)) {
            m_syncDue = false;
            lock.unlock();
            int flushed = 0;
            for (int slot = 0; slot < NoteCount; ++slot) {
                Current &c = current[slot];
                if (c.fd < 0 || !c.unflushed)
                    continue;
                if (!flushDescriptor(c.fd))
                    report(JournalFile::writeFailure(m_folder.filePath(JournalFile::fileName(slot)), errno));
                c.unflushed = false;
                ++flushed;
            }
            qCDebug(logJournal) << "flushed" << flushed << "journals";
            if (!syncFolder(m_folder.path()))
                report(JournalFile::writeFailure(m_folder.path(), errno));
            lock.lock();
        }
        if (flushTarget > m_flushDone) {
            m_flushDone = flushTarget;
            m_done.notify_all();
        }
        if (m_stop && m_queue.empty() && !m_syncDue)
            break;
    }
    lock.unlock();
    for (int slot = 0; slot < NoteCount; ++slot)
        closeCurrent(slot);
}

} // namespace core
