// The note file reader on any bytes; what it reads must survive a save and a new read unchanged,
// as a note loaded and saved again keeps every word.
#include "store/NoteFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const store::NoteFileContent read = store::parseNoteFile(bytes);
    if (read.text.isEmpty())
        return 0; // an empty text is never written
    const store::NoteFileContent again = store::parseNoteFile(store::formatNoteFile(read.record, read.text));
    if (!(again.record == read.record) || again.text != read.text)
        std::abort();
    return 0;
}
