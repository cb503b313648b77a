/*
 * Converts note records and texts to file bytes and back, and moves slots of the shared table to
 * and from disk. A save runs from saveNote through writeNoteFile to one replacement or removal of
 * the file, and the table and the bar follow only after that succeeded. A load runs parseNoteFile
 * on each slot's file and falls back to SetDefaultNote. Slots count from 0 and files from 1, so
 * slot 2 lives in file 3. Bar may be null, in which case LEDs and windows are skipped.
 */
#include "store/NoteFile.h"

#include "platform/AppServices.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "store/BarLink.h"

namespace store {

using namespace OnTop;

QString noteFileName(int noteNumber)
{
    return QStringLiteral("Memovane %1.txt").arg(noteNumber);
}

QString noteFilePath(int noteNumber)
{
    return platform::dataFilePath(noteFileName(noteNumber));
}

QByteArray formatRecordLines(const NoteRecord &r)
{
    QByteArray out;
    // The order here is the file format: parseNoteFile assigns fields by position, so its list
    // must change together with this one.
    for (qint16 v : {r.Color, r.Size, r.LEDColor, r.Left, r.Top}) {
        out += platform::wholeNumber(v);
        out += "\r\n";
    }
    return out;
}

QByteArray formatNoteFile(const NoteRecord &record, const QString &text)
{
    return formatRecordLines(record) + platform::encodeText(text);
}

NoteFileContent parseNoteFile(const QByteArray &bytes)
{
    NoteFileContent content;
    qint16 *fields[5] = {&content.record.Color, &content.record.Size, &content.record.LEDColor,
                         &content.record.Left, &content.record.Top};
    qsizetype pos = 0;
    bool wholeHeader = true;
    for (qint16 *field : fields) {
        if (pos >= bytes.size()) {
            *field = 0;
            wholeHeader = false;
            continue;
        }
        qsizetype cr = bytes.indexOf('\r', pos);
        const qsizetype end = cr < 0 ? bytes.size() : cr;
        *field = platform::clampToInt16(platform::leadingNumber(QByteArrayView(bytes).sliced(pos, end - pos)));
        wholeHeader = wholeHeader && cr >= 0;
        // For "3\r\n" the CR is at 1, so pos becomes 2 and then 3 past the LF. Without a CR, end
        // is the size, pos passes it, and the remaining fields become 0.
        pos = end + 1;
        if (cr >= 0 && pos < bytes.size() && bytes.at(pos) == '\n')
            ++pos;
    }
    // A file without five line ends was not written by the program (one with Unix line ends, or
    // no header at all): all of it is shown as the text, so that saving it loses none of its words.
    if (!wholeHeader)
        content.text = platform::decodeText(bytes);
    else if (pos < bytes.size())
        content.text = platform::decodeText(QByteArrayView(bytes).sliced(pos));
    return content;
}

platform::FileResult writeNoteFile(int noteNumber, const NoteRecord &record, const QString &text)
{
    const QString path = noteFilePath(noteNumber);
    if (text.isEmpty())
        return platform::removeFileIfExists(path);
    return platform::replaceFile(path, formatNoteFile(record, text));
}

platform::FileResult saveNote(int slot, qint16 LEDColor, const QString &text)
{
    // The file gets the record already in NoteInfo, so callers update that first; the LEDColor
    // argument only drives the bar.
    platform::FileResult result = writeNoteFile(slot + 1, NoteInfo[slot], text);
    if (!result)
        return result;
    if (LEDColor >= 0 && LEDColor <= 3 && Bar)
        Bar->setLedColor(slot, LEDPalette[LEDColor]);
    NoteText[slot] = text;
    return result;
}

void loadNotes()
{
    for (int slot = 0; slot < NoteCount; ++slot) {
        NoteOpen[slot] = false;
        QByteArray bytes;
        const QString path = noteFilePath(slot + 1);
        if (!platform::fileExists(path) || !platform::readWholeFile(path, &bytes)) {
            SetDefaultNote(static_cast<qint16>(slot));
            continue;
        }
        const NoteFileContent content = parseNoteFile(bytes);
        NoteInfo[slot] = content.record;
        NoteText[slot] = content.text;
        const qint16 led = content.record.LEDColor;
        if (led >= 0 && led <= 3 && Bar)
            Bar->setLedColor(slot, LEDPalette[led]);
        // Record and text are in the table by now, before a window opens on them.
        if ((led == 1 || led == 2) && Bar)
            Bar->openNote(slot);
    }
}

} // namespace store
