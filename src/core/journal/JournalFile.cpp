#include "core/journal/JournalFile.h"

#include "core/files/Checksum.h"
#include "core/files/ShownPath.h"
#include "core/files/TextCodec.h"
#include "core/notes/NoteFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace core {

namespace {
constexpr QByteArrayView Magic = "Memovane journal\r\n";
// The same with one more header line after the number: the version of the note's file it began from.
constexpr QByteArrayView MagicWithBase = "Memovane journal 2\r\n";

// Declared so that lupdate files these texts under the context they are looked up in.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(core::NoteJournal)
};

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
        Texts::tr("\"%1\" could not be written: %2").arg(shownPath(path), errnoText(error)));
}

JournalFile::JournalFile(const DataFolder &folder, int slot)
    : m_replacement(folder.filePath(fileName(slot)), folder.filePath(temporaryName(slot)))
{
}

FileResult JournalFile::write(const QByteArray &bytes)
{
    // Beyond it, the journal would be refused when it is read back.
    if (bytes.size() > Limit)
        return writeFailure(m_replacement.temporary(), EFBIG);
    // Only its user reads what was typed in a note. Flushed before it takes the journal's name:
    // a power cut must not leave the name on data not yet on the disk, which would lose the
    // journal it replaced as well.
    if (!m_replacement.open(Replacement::Start::Named, 0600) || !m_replacement.write(bytes) || !m_replacement.flush()) {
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

void JournalFile::remove(const DataFolder &folder, int slot)
{
    // Only a file the journal could have written goes: a pipe or a link under its name stays.
    for (const QString &name : {fileName(slot), temporaryName(slot)}) {
        const QString path = folder.filePath(name);
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink())
            removeOwnFile(path);
    }
}

QByteArray JournalFile::versionOf(const std::optional<QByteArray> &fileBytes)
{
    return fileBytes ? QCryptographicHash::hash(*fileBytes, QCryptographicHash::Sha256).toHex() : QByteArray("-");
}

// Four header lines (the mark, the note's number, the length and checksum of the body), then the
// body: the note file's five record lines and the text in UTF-8, which reads back unchanged. The
// checksum is a CRC-32C in 8 hex digits (40 digits: a SHA-1, from earlier versions, which append
// nothing). Edits follow the body, each a line "+position,removed,bytes,checksum" and the inserted
// text in UTF-8; each checksum covers the line before it and the text, chained from the one before.
QByteArray JournalFile::encode(int slot, const NoteRecord &record, const QString &text, quint32 *chain,
                               const QByteArray &base)
{
    const QByteArray body = formatRecordLines(record) + text.toUtf8();
    const quint32 checksum = crc32c(body);
    if (chain)
        *chain = checksum;
    QByteArray out;
    out.reserve(body.size() + 48 + base.size());
    out += base.isEmpty() ? Magic : MagicWithBase;
    out += QByteArray::number(numberOf(slot)) + "\r\n";
    if (!base.isEmpty())
        out += base + "\r\n";
    out += QByteArray::number(body.size()) + "\r\n";
    out += QByteArray::number(checksum, 16).rightJustified(8, '0') + "\r\n";
    out += body;
    return out;
}

QByteArray JournalFile::encodeEdits(const QList<Edit> &edits, quint32 *chain)
{
    QByteArray out;
    for (const Edit &edit : edits) {
        const QByteArray inserted = edit.inserted.toUtf8();
        const QByteArray line = '+' + QByteArray::number(edit.position) + ',' + QByteArray::number(edit.removed) + ','
            + QByteArray::number(inserted.size()) + ',';
        *chain = crc32c(inserted, crc32c(line, *chain));
        out += line + QByteArray::number(*chain, 16).rightJustified(8, '0') + "\r\n" + inserted;
    }
    return out;
}

namespace {
// The text as a text box holds it, with its final line end, changed in place edit by edit. The
// gap stays where the last edit was, so typing moves little.
class GapText {
public:
    explicit GapText(const QString &text) : m_buffer(text), m_gapStart(text.size()), m_gapEnd(text.size()) {}
    qsizetype size() const { return m_buffer.size() - (m_gapEnd - m_gapStart); }

    bool replace(qsizetype position, qsizetype removed, QStringView inserted)
    {
        if (position < 0 || removed < 0 || position + removed > size())
            return false;
        moveGap(position);
        m_gapEnd += removed;
        if (m_gapEnd - m_gapStart < inserted.size()) {
            const qsizetype grow = inserted.size() + m_buffer.size() / 2 + 64;
            const qsizetype tail = m_buffer.size() - m_gapEnd;
            m_buffer.resize(m_buffer.size() + grow);
            QChar *d = m_buffer.data();
            std::memmove(d + m_gapEnd + grow, d + m_gapEnd, size_t(tail) * sizeof(QChar));
            m_gapEnd += grow;
        }
        std::copy(inserted.begin(), inserted.end(), m_buffer.data() + m_gapStart);
        m_gapStart += inserted.size();
        return true;
    }

    QString text() const
    {
        QString out;
        out.reserve(size());
        out.append(QStringView(m_buffer).first(m_gapStart));
        out.append(QStringView(m_buffer).sliced(m_gapEnd));
        return out;
    }

private:
    void moveGap(qsizetype to)
    {
        QChar *d = m_buffer.data();
        if (to < m_gapStart) {
            const qsizetype n = m_gapStart - to;
            std::memmove(d + m_gapEnd - n, d + to, size_t(n) * sizeof(QChar));
            m_gapStart -= n;
            m_gapEnd -= n;
        } else if (to > m_gapStart) {
            const qsizetype n = to - m_gapStart;
            std::memmove(d + m_gapStart, d + m_gapEnd, size_t(n) * sizeof(QChar));
            m_gapStart += n;
            m_gapEnd += n;
        }
    }

    QString m_buffer;
    qsizetype m_gapStart, m_gapEnd;
};

// Exactly as written: 8 lower-case hex digits.
bool toChecksum(QByteArrayView hex, quint32 *out)
{
    if (hex.size() != 8)
        return false;
    quint32 v = 0;
    for (char c : hex) {
        if (c >= '0' && c <= '9')
            v = v << 4 | quint32(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v << 4 | quint32(c - 'a' + 10);
        else
            return false;
    }
    *out = v;
    return true;
}

bool toInt(QByteArrayView digits, qint64 *out)
{
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    qint64 v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// The text with the edits that follow `from` applied, up to the first that is torn or damaged.
QString withEdits(const QString &text, QByteArrayView bytes, qsizetype from, quint32 chain)
{
    if (from >= bytes.size())
        return text;
    GapText doc(documentText(text) + u'\n');
    while (from < bytes.size() && bytes[from] == '+') {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0 || end - from > 48)
            break;
        const QByteArrayView line = bytes.sliced(from, end - from);
        const qsizetype lastComma = line.lastIndexOf(',');
        const QList<QByteArrayView> fields = [&] {
            QList<QByteArrayView> f;
            qsizetype at = 1;
            for (qsizetype comma; (comma = line.indexOf(',', at)) >= 0; at = comma + 1)
                f << line.sliced(at, comma - at);
            f << line.sliced(at);
            return f;
        }();
        qint64 position = 0, removed = 0, length = 0;
        quint32 expected = 0;
        if (fields.size() != 4 || !toInt(fields[0], &position) || !toInt(fields[1], &removed) || !toInt(fields[2], &length)
            || !toChecksum(fields[3], &expected))
            break;
        const qsizetype payload = end + 2;
        if (bytes.size() - payload < length)
            break;
        const QByteArrayView inserted = bytes.sliced(payload, length);
        const quint32 next = crc32c(inserted, crc32c(line.first(lastComma + 1), chain));
        if (next != expected || !doc.replace(position, removed, QString::fromUtf8(inserted)))
            break;
        chain = next;
        from = payload + length;
    }
    QString result = doc.text();
    if (result.endsWith(u'\n'))
        result.chop(1);
    return fileText(result);
}
} // namespace

std::optional<JournalFile::Entry> JournalFile::decode(int slot, const QByteArray &bytes, QString *reason)
{
    const auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const bool withBase = bytes.startsWith(MagicWithBase);
    if (!withBase && !bytes.startsWith(Magic))
        return fail(Texts::tr("not a journal of Memovane"));
    qsizetype pos = withBase ? MagicWithBase.size() : Magic.size();
    QByteArray fields[4]; // the number, [the base,] the length, the checksum
    for (int i = 0; i < (withBase ? 4 : 3); ++i) {
        const qsizetype end = bytes.indexOf("\r\n", pos);
        if (end < 0)
            return fail(Texts::tr("cut short"));
        fields[i] = bytes.mid(pos, end - pos);
        pos = end + 2;
    }
    QByteArray base;
    if (withBase) {
        base = std::exchange(fields[1], fields[2]);
        fields[2] = fields[3];
        if (base != "-" && base.size() != 64)
            return fail(Texts::tr("its header is damaged"));
    }
    bool numberOk = false, lengthOk = false;
    const int number = fields[0].toInt(&numberOk);
    const qint64 length = fields[1].toLongLong(&lengthOk);
    const bool sha1 = fields[2].size() == 40;
    quint32 checksum = 0;
    if (!numberOk || !lengthOk || length < 0 || (!sha1 && !toChecksum(fields[2], &checksum)))
        return fail(Texts::tr("its header is damaged"));
    if (number != numberOf(slot))
        return fail(Texts::tr("it belongs to note %1").arg(number));
    if (bytes.size() - pos < length)
        return fail(Texts::tr("cut short"));
    if (sha1 && bytes.size() - pos > length)
        return fail(Texts::tr("it has bytes after its end"));
    const QByteArrayView body = QByteArrayView(bytes).sliced(pos, length);
    if (sha1 ? QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() != fields[2] : crc32c(body) != checksum)
        return fail(Texts::tr("its checksum does not match"));
    // The checksum vouches for the bytes, not for what they are: the body must be as encode()
    // writes it, five whole numbers of 16 bits and the text in UTF-8.
    Entry entry{slot, {}, {}, {}};
    qint16 *values[] = {&entry.record.color, &entry.record.size, &entry.record.importance, &entry.record.left,
                        &entry.record.top};
    qsizetype at = 0;
    for (qint16 *value : values) {
        const qsizetype end = body.indexOf("\r\n", at);
        const QByteArray line = end < 0 ? QByteArray() : body.sliced(at, end - at).toByteArray();
        bool ok = false;
        const int number = line.toInt(&ok);
        if (end < 0 || !ok || number < -32768 || number > 32767 || QByteArray::number(number) != line)
            return fail(Texts::tr("its body is not a note"));
        *value = qint16(number);
        at = end + 2;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body.sliced(at));
    if (utf8.hasError())
        return fail(Texts::tr("its body is not a note"));
    entry.text = withEdits(text, bytes, pos + length, checksum);
    entry.base = base;
    return entry;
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
            found.damaged.append({file, Texts::tr("no note has this number")});
            continue;
        }
        ReadResult read = readDataFile(dir.filePath(file), Limit);
        if (read.status != ReadResult::Status::Read) {
            found.damaged.append({file, read.error});
            continue;
        }
        QString reason;
        if (std::optional<Entry> entry = decode(*slot, read.bytes, &reason))
            bySlot[*slot] = std::move(*entry);
        else
            found.damaged.append({file, reason});
    }
    for (auto &entry : bySlot)
        found.entries.append(std::move(entry.second));
    return found;
}

} // namespace core
