#include "core/NoteJournal.h"

#include "core/NoteFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

constexpr QByteArrayView Magic = "Memovane journal\r\n";

QString temporaryName(int slot)
{
    return NoteJournal::fileName(slot) + QLatin1String(".new");
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

core::FileResult writeFailure(const QString &path, int error)
{
    return core::FileResult::failure(
        NoteJournal::tr("\"%1\" could not be written: %2").arg(QDir::toNativeSeparators(path), errnoText(error)));
}

// The new journal under its temporary name, complete but not flushed; *fd stays open on it.
core::FileResult writeTemporary(const QString &folder, int slot, const QByteArray &bytes, int *fd)
{
    const QString path = QDir(folder).filePath(temporaryName(slot));
    // Only its user reads what was typed in a note.
    *fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (*fd < 0)
        return writeFailure(path, errno);
    if (!core::writeAll(*fd, bytes.constData(), bytes.size())) {
        const int error = errno;
        ::close(*fd);
        *fd = -1;
        ::unlink(QFile::encodeName(path).constData());
        return writeFailure(path, error);
    }
    return {};
}

core::FileResult renameIntoPlace(const QString &folder, int slot)
{
    const QDir dir(folder);
    const QByteArray from = QFile::encodeName(dir.filePath(temporaryName(slot)));
    const QString to = dir.filePath(NoteJournal::fileName(slot));
    if (::rename(from.constData(), QFile::encodeName(to).constData()) != 0) {
        const int error = errno;
        ::unlink(from.constData());
        return writeFailure(to, error);
    }
    return {};
}

void unlinkTemporary(const QString &folder, int slot)
{
    ::unlink(QFile::encodeName(QDir(folder).filePath(temporaryName(slot))).constData());
}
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

QString NoteJournal::fileName(int slot)
{
    return QStringLiteral(".Memovane %1.journal").arg(core::numberOf(slot));
}

void NoteJournal::update(int slot, const NoteRecord &record, const QString &text)
{
    if (!core::isSlot(slot) || m_refused[slot])
        return;
    m_pending[slot] = {record, text}; // the text is shared, not copied
    m_touched[slot] = true;
    // Not restarted by later changes: under steady typing the oldest change still leaves in time.
    if (!m_timer.isActive())
        m_timer.start();
}

void NoteJournal::handOff()
{
    m_timer.stop();
    if (m_pending.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        for (auto &[slot, pending] : m_pending)
            m_queue[slot] = std::move(pending);
    }
    m_pending.clear();
    m_wake.notify_all();
}

void NoteJournal::removeFiles(int slot)
{
    ::unlink(QFile::encodeName(m_folder.filePath(fileName(slot))).constData());
    unlinkTemporary(m_folder.path(), slot);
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
        removeFiles(slot);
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
                removeFiles(slot);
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
            int fd = -1;
            core::FileResult result = writeTemporary(m_folder.path(), slot, encode(slot, pending.record, pending.text), &fd);
            bool placed = false;
            if (result) {
                std::lock_guard guard(m_mutex);
                if (m_generation[slot] == generation[slot]) {
                    result = renameIntoPlace(m_folder.path(), slot);
                    placed = bool(result);
                    if (placed && !m_syncDue) {
                        m_syncDue = true;
                        m_syncAt = Clock::now() + std::chrono::milliseconds(SyncDelayMs);
                    }
                } else {
                    unlinkTemporary(m_folder.path(), slot); // discarded meanwhile
                }
            }
            if (placed) {
                if (auto old = unflushed.find(slot); old != unflushed.end())
                    ::close(old->second); // replaced: its inode is gone with its name
                unflushed[slot] = fd;
            } else if (fd >= 0) {
                ::close(fd);
            }
            report(result);
        }

        lock.lock();
        if (m_syncDue && (flushTarget > m_flushDone || m_stop || Clock::now() >= m_syncAt)) {
            m_syncDue = false;
            lock.unlock();
            for (const auto &[slot, fd] : unflushed) {
                if (::fdatasync(fd) != 0)
                    report(writeFailure(m_folder.filePath(fileName(slot)), errno));
                ::close(fd);
            }
            unflushed.clear();
            if (!core::syncFolder(m_folder.path()))
                report(writeFailure(m_folder.path(), errno));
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

// Four header lines (the mark, the note's number, the length and SHA-1 of the body), then the
// body: the note file's five record lines and the text in UTF-8, which reads back unchanged.
QByteArray NoteJournal::encode(int slot, const NoteRecord &record, const QString &text)
{
    const QByteArray body = core::formatRecordLines(record) + text.toUtf8();
    QByteArray out;
    out.reserve(body.size() + 80);
    out += Magic;
    out += QByteArray::number(core::numberOf(slot)) + "\r\n";
    out += QByteArray::number(body.size()) + "\r\n";
    out += QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() + "\r\n";
    out += body;
    return out;
}

std::optional<NoteJournal::Entry> NoteJournal::decode(int slot, const QByteArray &bytes, QString *reason)
{
    const auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (!bytes.startsWith(Magic))
        return fail(tr("not a journal of Memovane"));
    qsizetype pos = Magic.size();
    QByteArray fields[3];
    for (QByteArray &field : fields) {
        const qsizetype end = bytes.indexOf("\r\n", pos);
        if (end < 0)
            return fail(tr("cut short"));
        field = bytes.mid(pos, end - pos);
        pos = end + 2;
    }
    bool numberOk = false, lengthOk = false;
    const int number = fields[0].toInt(&numberOk);
    const qint64 length = fields[1].toLongLong(&lengthOk);
    if (!numberOk || !lengthOk || length < 0 || fields[2].size() != 40)
        return fail(tr("its header is damaged"));
    if (number != core::numberOf(slot))
        return fail(tr("it belongs to note %1").arg(number));
    if (bytes.size() - pos < length)
        return fail(tr("cut short"));
    if (bytes.size() - pos > length)
        return fail(tr("it has bytes after its end"));
    const QByteArray body = bytes.sliced(pos);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() != fields[2])
        return fail(tr("its checksum does not match"));
    const core::NoteFileContent content = core::parseNoteFile(body);
    return Entry{slot, content.record, content.text};
}

core::FileResult NoteJournal::writeJournal(const core::DataFolder &folder, int slot, const QByteArray &bytes, int *fd)
{
    int own = -1;
    core::FileResult result = writeTemporary(folder.path(), slot, bytes, &own);
    if (result)
        result = renameIntoPlace(folder.path(), slot);
    if (fd && result)
        *fd = own;
    else if (own >= 0)
        ::close(own);
    return result;
}

NoteJournal::Scan NoteJournal::scan(const core::DataFolder &folder)
{
    // Names matched by hand: a name filter or a regular expression would load and compile the
    // regex engine at start. The prefix and suffix match without regard to case, as a filter
    // would; the number is then checked against the exact name.
    const QLatin1String prefix(".Memovane "), suffix(".journal");
    Scan found;
    const QDir dir(folder.path());
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::map<int, Entry> bySlot;
    for (const QString &file : names) {
        if (file.size() < prefix.size() + suffix.size() || !file.startsWith(prefix, Qt::CaseInsensitive) ||
            !file.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(file).mid(prefix.size(), file.size() - prefix.size() - suffix.size());
        const bool numbered = !digits.isEmpty() && digits.size() <= 2 &&
                              std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        const std::optional<int> slot = numbered ? core::slotOf(digits.toInt()) : std::nullopt;
        if (!slot || fileName(*slot) != file) {
            found.damaged.append({file, tr("no note has this number")});
            continue;
        }
        QByteArray bytes;
        QString reason;
        if (!core::readWholeFile(dir.filePath(file), &bytes, &reason)) {
            found.damaged.append({file, reason});
            continue;
        }
        if (std::optional<Entry> entry = decode(*slot, bytes, &reason))
            bySlot[*slot] = std::move(*entry);
        else
            found.damaged.append({file, reason});
    }
    for (auto &entry : bySlot)
        found.entries.append(std::move(entry.second));
    return found;
}
