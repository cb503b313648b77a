#include "core/due/DueFile.h"

#include "core/files/LineReader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QList>
#include <QSysInfo>

#include <algorithm>

namespace core {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(DueFile)
};

const QByteArray Cleared = "none";

QByteArray timeText(const QDateTime &t, bool withMs)
{
    return t.toUTC().toString(withMs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ") : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
        .toLatin1();
}

// Only the one spelling the program writes: digits in fixed places and a Z, so that every build
// and machine reads a line as the same moment.
std::optional<QDateTime> parseTime(QByteArrayView text, bool withMs)
{
    const qsizetype size = withMs ? 24 : 20;
    if (text.size() != size || text.back() != 'Z')
        return std::nullopt;
    for (qsizetype i = 0; i < size - 1; ++i) {
        const char c = text[i];
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16 || i == 19;
        const char wanted = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '.';
        if (separator ? c != wanted : (c < '0' || c > '9'))
            return std::nullopt;
    }
    const auto num = [&](int from, int len) { return QByteArrayView(text.sliced(from, len)).toInt(); };
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time(num(11, 2), num(14, 2), num(17, 2), withMs ? num(20, 3) : 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

bool validMachine(QByteArrayView id)
{
    return !id.isEmpty() && id.size() <= 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// One line's entry, or why it is none.
std::optional<DueEntry> parseLine(QByteArrayView line, int *slotOut, QString *why)
{
    const QList<QByteArrayView> fields = [&] {
        QList<QByteArrayView> f;
        qsizetype from = 0;
        while (from <= line.size()) {
            qsizetype space = line.indexOf(' ', from);
            if (space < 0)
                space = line.size();
            f.append(line.sliced(from, space - from));
            from = space + 1;
        }
        return f;
    }();
    if (fields.size() < 4) {
        *why = Texts::tr("it has fewer than four parts");
        return std::nullopt;
    }
    bool ok = false;
    const int number = fields[0].toInt(&ok);
    const std::optional<int> slot = ok && !fields[0].startsWith('+') && !fields[0].startsWith('0') ? slotOf(number)
                                                                                                  : std::nullopt;
    if (!slot) {
        *why = Texts::tr("\"%1\" is no note's number").arg(QString::fromLatin1(fields[0]));
        return std::nullopt;
    }
    DueEntry entry;
    if (fields[1] != Cleared) {
        entry.due = parseTime(fields[1], false);
        if (!entry.due) {
            *why = Texts::tr("\"%1\" is no time").arg(QString::fromLatin1(fields[1]));
            return std::nullopt;
        }
    }
    const std::optional<QDateTime> setAt = parseTime(fields[2], true);
    if (!setAt) {
        *why = Texts::tr("\"%1\" is no time").arg(QString::fromLatin1(fields[2]));
        return std::nullopt;
    }
    entry.setAt = *setAt;
    if (!validMachine(fields[3])) {
        *why = Texts::tr("\"%1\" is no machine's id").arg(QString::fromLatin1(fields[3]));
        return std::nullopt;
    }
    entry.machine = QString::fromLatin1(fields[3]);
    *slotOut = *slot;
    return entry;
}
} // namespace

QString dueFilePath(const DataFolder &folder)
{
    return folder.filePath(u"Memovane Due.txt");
}

bool dueWins(const DueEntry &a, const DueEntry &b)
{
    if (a.setAt != b.setAt)
        return a.setAt > b.setAt;
    if (a.machine != b.machine)
        return a.machine > b.machine;
    // One machine at one millisecond: only a hand-edited file gets here. Any fixed order will do,
    // so that both sides still pick the same.
    if (a.due.has_value() != b.due.has_value())
        return !a.due.has_value();
    return a.due && *a.due > *b.due;
}

DueEntries mergeDueEntries(const DueEntries &a, const DueEntries &b)
{
    DueEntries merged;
    for (int slot = 0; slot < NoteCount; ++slot) {
        const std::optional<DueEntry> &x = a[size_t(slot)];
        const std::optional<DueEntry> &y = b[size_t(slot)];
        merged[size_t(slot)] = !x ? y : !y ? x : dueWins(*y, *x) ? y : x;
    }
    return merged;
}

DueParse parseDueFile(QByteArrayView bytes)
{
    DueParse parsed;
    if (bytes.contains('\0') || std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        parsed.error = Texts::tr("it holds bytes that are no text of this file");
        return parsed;
    }
    // A LF alone ends a line as well: an editor may have saved the file so.
    QByteArray lines = bytes.toByteArray();
    lines.replace("\r\n", "\n").replace('\r', '\n');
    int number = 0;
    qsizetype from = 0;
    while (from < lines.size()) {
        qsizetype end = lines.indexOf('\n', from);
        if (end < 0)
            end = lines.size();
        const QByteArrayView line = QByteArrayView(lines).sliced(from, end - from);
        from = end + 1;
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        int slot = -1;
        QString why;
        const std::optional<DueEntry> entry = parseLine(line, &slot, &why);
        if (!entry) {
            parsed.error = Texts::tr("line %1 cannot be read: %2").arg(number).arg(why);
            parsed.entries = {};
            return parsed;
        }
        std::optional<DueEntry> &held = parsed.entries[size_t(slot)];
        if (!held || dueWins(*entry, *held))
            held = entry;
    }
    return parsed;
}

QByteArray formatDueFile(const DueEntries &entries)
{
    QByteArray out;
    for (int slot = 0; slot < NoteCount; ++slot) {
        const std::optional<DueEntry> &e = entries[size_t(slot)];
        if (!e)
            continue;
        out += QByteArray::number(numberOf(slot)) + ' ' + (e->due ? timeText(*e->due, false) : Cleared) + ' ' +
               timeText(e->setAt, true) + ' ' + e->machine.toLatin1() + "\r\n";
    }
    return out;
}

DueRead readDueFile(const QString &path)
{
    ReadResult read = readDataFile(path, DueFileLimit);
    DueRead due;
    due.status = read.status;
    due.error = read.error;
    if (read.status != ReadResult::Status::Read)
        return due;
    DueParse parsed = parseDueFile(read.bytes);
    due.entries = parsed.entries;
    due.error = parsed.error;
    due.bytes = std::move(read.bytes);
    return due;
}

QString dueMachineId(const QString &seed)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QSysInfo::machineUniqueId());
    hash.addData(QByteArrayView("\n"));
    hash.addData(QDir::cleanPath(seed).toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(8));
}

} // namespace core
