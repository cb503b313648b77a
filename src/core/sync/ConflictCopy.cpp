#include "core/sync/ConflictCopy.h"

#include "core/archive/ArchiveFile.h"
#include "core/files/TextCodec.h"
#include "core/notes/NoteFile.h"

#include <algorithm>

namespace core {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), isDigit);
}

// "Memovane 3", "Memovane Archive", "Memovane Options", "Memovane Due": the names the program gives its files,
// without ".txt". Matched exactly, as the program's own names are.
std::optional<ConflictCopyName> fileOf(QStringView base)
{
    const QLatin1String prefix("Memovane ");
    if (!base.startsWith(prefix))
        return std::nullopt;
    const QStringView rest = base.sliced(prefix.size());
    if (rest == QLatin1String("Archive"))
        return ConflictCopyName{ConflictCopyName::Of::Archive, -1, std::nullopt};
    if (rest == QLatin1String("Options"))
        return ConflictCopyName{ConflictCopyName::Of::Options, -1, std::nullopt};
    if (rest == QLatin1String("Due"))
        return ConflictCopyName{ConflictCopyName::Of::Due, -1, std::nullopt};
    const std::optional<int> slot = slotOfNoteName(base);
    if (!slot)
        return std::nullopt;
    return ConflictCopyName{ConflictCopyName::Of::Note, *slot, std::nullopt};
}

int number(QStringView s)
{
    return s.toInt();
}

// Digits only, so that QDate and QTime see no sign or blank that they would accept.
std::optional<QDateTime> timeOf(QStringView year, QStringView month, QStringView day, QStringView hms)
{
    if (!allDigits(year) || !allDigits(month) || !allDigits(day) || !allDigits(hms) || hms.size() != 6)
        return std::nullopt;
    const QDate date(number(year), number(month), number(day));
    const QTime time(number(hms.sliced(0, 2)), number(hms.sliced(2, 2)), number(hms.sliced(4, 2)));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// "YYYYMMDD-HHMMSS-DEVICE": Syncthing's device part is the first seven characters of the device's
// ID in base32, or nothing when it does not know which device made the change.
std::optional<QDateTime> syncthingStamp(QStringView stamp)
{
    if (stamp.size() < 16 || stamp[8] != u'-' || stamp[15] != u'-')
        return std::nullopt;
    const QStringView device = stamp.sliced(16);
    const auto base32 = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'2' && c <= u'7'); };
    if (!(device.isEmpty() || (device.size() == 7 && std::all_of(device.begin(), device.end(), base32))))
        return std::nullopt;
    return timeOf(stamp.sliced(0, 4), stamp.sliced(4, 2), stamp.sliced(6, 2), stamp.sliced(9, 6));
}

// A user's name in a tool's brackets: one that cannot end them early.
bool isUserName(QStringView name)
{
    return !name.isEmpty() && !name.contains(u'(') && !name.contains(u')');
}

// The part in brackets of the other tools, as they write it, and nothing else that mentions a
// conflicted copy:
//   Nextcloud, ownCloud   "conflicted copy YYYY-MM-DD HHMMSS", "conflicted copy USER YYYY-MM-DD HHMMSS"
//   Dropbox               "USER's conflicted copy YYYY-MM-DD"
// The time when the name carries one; Dropbox writes the date alone.
std::optional<std::optional<QDateTime>> bracketStamp(QStringView inner)
{
    const QLatin1String nextcloud("conflicted copy ");
    constexpr qsizetype StampSize = 17; // "YYYY-MM-DD HHMMSS"
    if (inner.startsWith(nextcloud) && inner.size() >= nextcloud.size() + StampSize) {
        const QStringView tail = inner.sliced(inner.size() - StampSize);
        const QStringView before = inner.sliced(nextcloud.size(), inner.size() - StampSize - nextcloud.size());
        if (tail[4] != u'-' || tail[7] != u'-' || tail[10] != u' ')
            return std::nullopt;
        if (!before.isEmpty() && !(before.endsWith(u' ') && isUserName(before.chopped(1))))
            return std::nullopt;
        const std::optional<QDateTime> time = timeOf(tail.sliced(0, 4), tail.sliced(5, 2), tail.sliced(8, 2), tail.sliced(11, 6));
        if (!time)
            return std::nullopt;
        return time;
    }
    const QLatin1String dropbox("'s conflicted copy ");
    constexpr qsizetype DateSize = 10; // "YYYY-MM-DD"
    const qsizetype at = inner.size() - DateSize - dropbox.size();
    if (at > 0 && inner.sliced(at).startsWith(dropbox) && isUserName(inner.sliced(0, at))) {
        const QStringView date = inner.sliced(inner.size() - DateSize);
        if (date[4] != u'-' || date[7] != u'-' || !timeOf(date.sliced(0, 4), date.sliced(5, 2), date.sliced(8, 2), u"000000"))
            return std::nullopt;
        return std::optional<QDateTime>();
    }
    return std::nullopt;
}

} // namespace

std::optional<ConflictCopyName> parseConflictCopyName(QStringView name)
{
    const QLatin1String ext(".txt");
    if (!name.endsWith(ext))
        return std::nullopt;
    QStringView stem = name.chopped(ext.size());

    const QLatin1String syncthing(".sync-conflict-");
    if (const qsizetype at = stem.indexOf(syncthing); at >= 0) {
        std::optional<ConflictCopyName> copy = fileOf(stem.sliced(0, at));
        if (!copy)
            return std::nullopt;
        copy->time = syncthingStamp(stem.sliced(at + syncthing.size()));
        if (!copy->time)
            return std::nullopt;
        return copy;
    }

    // Dropbox numbers further copies of the same day: "… conflicted copy 2026-12-25) (1)".
    if (stem.endsWith(u')')) {
        const qsizetype open = stem.lastIndexOf(QLatin1String(" ("));
        if (open >= 0 && stem.sliced(0, open).endsWith(u')') && allDigits(stem.sliced(open + 2).chopped(1)))
            stem = stem.sliced(0, open);
    }
    if (!stem.endsWith(u')'))
        return std::nullopt;
    const qsizetype open = stem.indexOf(QLatin1String(" ("));
    if (open < 0)
        return std::nullopt;
    std::optional<ConflictCopyName> copy = fileOf(stem.sliced(0, open));
    if (!copy)
        return std::nullopt;
    const std::optional<std::optional<QDateTime>> stamp = bracketStamp(stem.sliced(open + 2).chopped(1));
    if (!stamp)
        return std::nullopt;
    copy->time = *stamp;
    return copy;
}

QString fixedDeletionLine(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3 at %4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(two(d.month()), two(d.day()), two(t.hour()), two(t.minute()), two(t.second()));
}

std::optional<QByteArray> conflictCopyRecord(const QByteArray &copyBytes, const QDateTime &when)
{
    if (copyBytes.isEmpty())
        return std::nullopt;
    const NoteFileContent content = parseNoteFile(copyBytes);
    // A copy whose first lines are not a note's record as the program writes it (another tool's
    // file, one written by hand), or that holds no text at all, is kept whole as the record's
    // text: none of its lines is lost for being read as a number.
    if (content.text.isEmpty() || !copyBytes.startsWith(formatRecordLines(content.record)))
        return formatRecord(fixedDeletionLine(when), content.record, decodeText(copyBytes));
    return formatRecord(fixedDeletionLine(when), content.record, content.text);
}

} // namespace core
