#include "core/FolderWatcher.h"

#include "core/Logging.h"
#include "core/NoteFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace core {

namespace {
constexpr int DefaultQuietMs = 150;

// Reads a slot's file: its bytes, nullopt when there is none. A file that exists but cannot be
// read (mid-replace, permissions) gives an error, so the slot keeps what it knew until later.
struct ReadResult {
    bool ok = true;
    std::optional<QByteArray> bytes;
};
ReadResult readSlotFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return {};
        return {false, std::nullopt};
    }
    return {true, file.readAll()};
}
} // namespace

FolderWatcher::FolderWatcher(const DataFolder &folder, QObject *parent)
    : QObject(parent), m_folder(QDir(folder.path()).absolutePath())
{
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(DefaultQuietMs);
    connect(&m_quietTimer, &QTimer::timeout, this, &FolderWatcher::checkNow);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::onEvent);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatcher::onEvent);
    for (int slot = 0; slot < NoteCount; ++slot) {
        const ReadResult read = readSlotFile(filePath(slot));
        if (read.ok)
            m_known[slot] = knownFrom(read.bytes);
    }
    watchPaths();
}

std::optional<int> FolderWatcher::slotOfFileName(const QString &fileName)
{
    // "Memovane N.txt", N from 1 without a leading zero; matched by hand, as no regular
    // expression is compiled at start.
    const QLatin1String prefix("Memovane "), suffix(".txt");
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix))
        return std::nullopt;
    const QStringView digits = QStringView(fileName).mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (digits.isEmpty() || digits.size() > 2 || digits[0] == u'0' || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    return slotOf(digits.toInt());
}

void FolderWatcher::noteRead(int slot, const std::optional<QByteArray> &bytes)
{
    if (!isSlot(slot))
        return;
    m_known[slot] = knownFrom(bytes);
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
    return {true, bytes->size(), QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256)};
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

// The directory tells of names that appear, go or are renamed over; only the file watches tell
// of a file rewritten in place. inotify follows the inode, so a note replaced by a rename has
// lost its watch and gets a new one here.
void FolderWatcher::watchPaths()
{
    QStringList wanted;
    if (QFileInfo(m_folder.path()).isDir() && !m_watcher.directories().contains(m_folder.path()))
        wanted << m_folder.path();
    const QStringList watched = m_watcher.files();
    QStringList gone;
    for (int slot = 0; slot < NoteCount; ++slot) {
        const QString path = filePath(slot);
        const bool exists = QFileInfo::exists(path);
        if (exists && !watched.contains(path))
            wanted << path;
        else if (!exists && watched.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    if (!wanted.isEmpty())
        m_watcher.addPaths(wanted);
}

void FolderWatcher::checkNow()
{
    m_quietTimer.stop();
    watchPaths();
    for (int slot = 0; slot < NoteCount; ++slot)
        checkSlot(slot);
}

void FolderWatcher::checkSlot(int slot)
{
    if (!isSlot(slot))
        return;
    const ReadResult read = readSlotFile(filePath(slot));
    if (!read.ok)
        return;
    Known &known = m_known[slot];
    const Known now = knownFrom(read.bytes);
    if (now.exists == known.exists && now.size == known.size && now.hash == known.hash)
        return;
    known = now;
    if (read.bytes)
        qCDebug(logSync) << "note" << numberOf(slot) << "changed outside:" << read.bytes->size() << "bytes";
    else
        qCDebug(logSync) << "note" << numberOf(slot) << "removed outside";
    emit noteChangedOutside(slot, read.bytes);
}

} // namespace core
