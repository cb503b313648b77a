#include "core/NoteJournal.h"

#include "core/JournalFile.h"
#include "core/Logging.h"

#include <QMetaObject>

#include <algorithm>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
} // namespace

NoteJournal::NoteJournal(const core::DataFolder &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(HandOffMs);
    connect(&m_timer, &QTimer::timeout, this, &NoteJournal::handOff);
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
    if (!core::isSlot(slot) || m_refused[slot])
        return;
    m_pending[slot] = {record, text, {}}; // the text is shared, not copied
    m_touched[slot] = true;
    // Not restarted by later changes: under steady typing the oldest change still leaves in time.
    if (!m_timer.isActive())
        m_timer.start();
}

void NoteJournal::update(int slot, const NoteRecord &record, std::function<QString()> text)
{
    if (!core::isSlot(slot) || m_refused[slot])
        return;
    m_pending[slot] = {record, {}, std::move(text)};
    m_touched[slot] = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void NoteJournal::settle(int slot)
{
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
    for (auto &entry : m_pending)
        settle(entry.first);
    {
        std::lock_guard lock(m_mutex);
        for (auto &[slot, pending] : m_pending)
            m_queue[slot] = std::move(pending);
    }
    m_pending.clear();
    m_wake.notify_all();
}

void NoteJournal::refuse(int slot)
{
    if (!core::isSlot(slot))
        return;
    m_refused[slot] = true;
    m_pending.erase(slot);
    std::lock_guard lock(m_mutex);
    m_queue.erase(slot);
    ++m_generation[slot]; // a write in flight is dropped, not renamed over the file
}

void NoteJournal::discard(int slot)
{
    if (!core::isSlot(slot) || m_refused[slot])
        return;
    m_pending.erase(slot);
    {
        // Under the lock a write of the worker is either renamed before the removal or not at all.
        std::lock_guard lock(m_mutex);
        m_queue.erase(slot);
        ++m_generation[slot];
        core::JournalFile::remove(m_folder, slot);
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
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        for (int slot = 0; slot < NoteCount; ++slot) {
            ++m_generation[slot];
            if (m_touched[slot] && !m_refused[slot])
                core::JournalFile::remove(m_folder, slot);
        }
    }
    // The program ends next: the removals are flushed here rather than left to the worker.
    core::syncFolder(m_folder.path());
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
    std::map<int, int> unflushed; // slot → open descriptor of its latest journal
    QString lastError;
    const auto report = [&](const core::FileResult &result) {
        if (!result)
            qCInfo(core::logJournal).noquote() << result.error;
        if (result || result.error == lastError)
            return;
        lastError = result.error;
        QMetaObject::invokeMethod(this, [this, error = result.error] { emit writeFailed(error); }, Qt::QueuedConnection);
    };

    std::unique_lock lock(m_mutex);
    for (;;) {
        while (!m_stop && m_queue.empty() && m_flushWanted == m_flushDone) {
            if (!m_syncDue)
                m_wake.wait(lock);
            else if (m_wake.wait_until(lock, m_syncAt) == std::cv_status::timeout)
                break;
        }
        std::map<int, Pending> batch;
        batch.swap(m_queue);
        const quint64 flushTarget = m_flushWanted;
        unsigned generation[NoteCount];
        std::copy(std::begin(m_generation), std::end(m_generation), generation);
        lock.unlock();

        for (const auto &[slot, pending] : batch) {
            core::JournalFile file(m_folder, slot);
            core::FileResult result = file.write(core::JournalFile::encode(slot, pending.record, pending.text));
            bool placed = false;
            if (result) {
                std::lock_guard guard(m_mutex);
                if (m_generation[slot] == generation[slot]) {
                    result = file.place();
                    placed = bool(result);
                    if (placed && !m_syncDue) {
                        m_syncDue = true;
                        m_syncAt = Clock::now() + std::chrono::milliseconds(SyncDelayMs);
                    }
                } else {
                    file.drop(); // discarded meanwhile
                    qCDebug(core::logJournal) << "dropped a version of note" << core::numberOf(slot);
                }
            }
            if (placed) {
                if (auto old = unflushed.find(slot); old != unflushed.end())
                    ::close(old->second); // replaced: its inode is gone with its name
                unflushed[slot] = file.takeDescriptor();
            }
            report(result);
        }

        lock.lock();
        if (m_syncDue && (flushTarget > m_flushDone || m_stop || Clock::now() >= m_syncAt)) {
            m_syncDue = false;
            lock.unlock();
            for (const auto &[slot, fd] : unflushed) {
                if (::fdatasync(fd) != 0)
                    report(core::JournalFile::writeFailure(m_folder.filePath(core::JournalFile::fileName(slot)), errno));
                ::close(fd);
            }
            qCDebug(core::logJournal) << "flushed" << unflushed.size() << "journals";
            unflushed.clear();
            if (!core::syncFolder(m_folder.path()))
                report(core::JournalFile::writeFailure(m_folder.path(), errno));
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
    for (const auto &entry : unflushed)
        ::close(entry.second);
}
