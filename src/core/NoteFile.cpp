#include "core/NoteFile.h"

#include "core/LineReader.h"
#include "core/NumberText.h"
#include "core/TextCodec.h"

#include <algorithm>

namespace core {

QString noteFileName(int slot)
{
    return QStringLiteral("Memovane %1.txt").arg(numberOf(slot));
}

QString noteFilePath(const DataFolder &folder, int slot)
{
    return folder.filePath(noteFileName(slot));
}

std::optional<int> slotOfNoteName(QStringView name)
{
    // Matched by hand, as no regular expression is compiled at start.
    const QLatin1String prefix("Memovane ");
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QStringView digits = name.sliced(prefix.size());
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (digits.isEmpty() || digits.size() > 2 || digits[0] == u'0' || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    return slotOf(digits.toInt());
}

QByteArray formatRecordLines(const NoteRecord &r)
{
    QByteArray out;
    for (qint16 v : {r.color, r.size, r.importance, r.left, r.top}) {
        out += core::wholeNumber(v);
        out += "\r\n";
    }
    return out;
}

QByteArray formatNoteFile(const NoteRecord &record, const QString &text)
{
    return formatRecordLines(record) + core::encodeText(text);
}

NoteFileContent parseNoteFile(const QByteArray &bytes)
{
    NoteFileContent content;
    qint16 *fields[5] = {&content.record.color, &content.record.size, &content.record.importance,
                         &content.record.left, &content.record.top};
    LineReader<QByteArrayView> lines(bytes);
    bool wholeHeader = true;
    for (qint16 *field : fields) {
        QByteArrayView line;
        if (!lines.next(&line)) {
            *field = 0;
            wholeHeader = false;
            continue;
        }
        *field = core::clampToInt16(core::leadingNumber(line));
        wholeHeader = wholeHeader && lines.lineWasEnded();
    }
    // A file without five line ends was not written by the program (one with Unix line ends, or
    // no header at all): all of it is shown as the text, so that saving it loses none of its words.
    if (!wholeHeader)
        content.text = core::decodeText(bytes);
    else if (!lines.atEnd())
        content.text = core::decodeText(QByteArrayView(bytes).sliced(lines.pos()));
    return content;
}

core::FileResult writeNoteFile(const DataFolder &folder, int slot, const std::optional<QByteArray> &content,
                               const DisplacedVersion &displaced)
{
    const QString path = noteFilePath(folder, slot);
    if (!content)
        return core::removeFileIfExists(path);
    return core::replaceFile(path, *content, displaced);
}

} // namespace core
