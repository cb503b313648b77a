#include "core/JournalFile.h"

#include "core/NoteFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <map>
#include <unistd.h>

namespace core {

namespace {
constexpr QByteArrayView Magic = "Memovane journal\r\n";

QString tr(const char *text)
{
    return QCoreApplication::translate("NoteJournal", text);
}

QString temporaryName(int slot)
{
    return JournalFile::fileName(slot) + QLatin1String(".new");
}
} // namespace

QString JournalFile::fileName(int slot)
{
    return QStringLiteral(".Memovane %1.journal").arg(numberOf(slot));
}

FileResult JournalFile::writeFailure(const QString &path, int error)
{
    return FileResult::failure(
        tr("\"%1\" could not be written: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))));
}

JournalFile::JournalFile(const DataFolder &folder, int slot)
    : m_replacement(folder.filePath(fileName(slot)), folder.filePath(temporaryName(slot)))
{
}

FileResult JournalFile::write(const QByteArray &bytes)
{
    // Only its user reads what was typed in a note.
    if (!m_replacement.open(Replacement::Start::Named, 0600) || !m_replacement.write(bytes)) {
        const int error = m_replacement.error();
        m_replacement.discard();
        return writeFailure(m_replacement.temporary(), error);
    }
    return {};
}

FileResult JournalFile::place()
{
    if (!m_replacement.place()) {
        const int error = m_replacement.error();
        m_replacement.discard();
        return writeFailure(m_replacement.target(), error);
    }
    return {};
}

FileResult JournalFile::replace(const DataFolder &folder, int slot, const QByteArray &bytes, int *fd)
{
    JournalFile file(folder, slot);
    FileResult result = file.write(bytes);
    if (result)
        result = file.place();
    if (fd && result)
        *fd = file.takeDescriptor();
    return result;
}

void JournalFile::remove(const DataFolder &folder, int slot)
{
    ::unlink(QFile::encodeName(folder.filePath(fileName(slot))).constData());
    ::unlink(QFile::encodeName(folder.filePath(temporaryName(slot))).constData());
}

// Four header lines (the mark, the note's number, the length and SHA-1 of the body), then the
// body: the note file's five record lines and the text in UTF-8, which reads back unchanged.
QByteArray JournalFile::encode(int slot, const NoteRecord &record, const QString &text)
{
    const QByteArray body = formatRecordLines(record) + text.toUtf8();
    QByteArray out;
    out.reserve(body.size() + 80);
    out += Magic;
    out += QByteArray::number(numberOf(slot)) + "\r\n";
    out += QByteArray::number(body.size()) + "\r\n";
    out += QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() + "\r\n";
    out += body;
    return out;
}

std::optional<JournalFile::Entry> JournalFile::decode(int slot, const QByteArray &bytes, QString *reason)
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
    if (number != numberOf(slot))
        return fail(tr("it belongs to note %1").arg(number));
    if (bytes.size() - pos < length)
        return fail(tr("cut short"));
    if (bytes.size() - pos > length)
        return fail(tr("it has bytes after its end"));
    const QByteArray body = bytes.sliced(pos);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() != fields[2])
        return fail(tr("its checksum does not match"));
    const NoteFileContent content = parseNoteFile(body);
    return Entry{slot, content.record, content.text};
}

JournalFile::Scan JournalFile::scan(const DataFolder &folder)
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
        const std::optional<int> slot = numbered ? slotOf(digits.toInt()) : std::nullopt;
        if (!slot || fileName(*slot) != file) {
            found.damaged.append({file, tr("no note has this number")});
            continue;
        }
        QByteArray bytes;
        QString reason;
        if (!readWholeFile(dir.filePath(file), &bytes, &reason)) {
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

} // namespace core
