// Saves through the program's own file code in a tight loop until it is killed.
// fault_child note|options|archive: the data folder is MEMOVANE_DATA_DIR; numbering goes on from
// the number found on disk. Prints "go" once the loop starts.
#include "CrashSequence.h"

#include "archive/ArchiveFile.h"
#include "platform/FileIO.h"
#include "store/NoteFile.h"
#include "store/OnTop.h"
#include "store/OptionsFile.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

using namespace crashseq;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fault_child note|options|archive\n");
        return 2;
    }
    Kind kind;
    QString path;
    if (!std::strcmp(argv[1], "note")) {
        kind = Kind::Note;
        path = store::noteFilePath(1);
    } else if (!std::strcmp(argv[1], "options")) {
        kind = Kind::Options;
        path = store::optionsFilePath();
    } else if (!std::strcmp(argv[1], "archive")) {
        kind = Kind::Archive;
        path = archive::archiveFilePath();
    } else {
        std::fprintf(stderr, "fault_child: unknown kind %s\n", argv[1]);
        return 2;
    }

    QByteArray bytes;
    platform::readWholeFile(path, &bytes);
    qint64 k = numberIn(kind, bytes);
    if (k < 0) {
        std::fprintf(stderr, "fault_child: %s holds no known content\n", qPrintable(path));
        return 2;
    }
    std::fputs("go\n", stdout);
    std::fflush(stdout);
    for (;;) {
        ++k;
        platform::FileResult result;
        switch (kind) {
        case Kind::Note:
            OnTop::NoteInfo[0] = noteRecord(k);
            result = store::saveNote(0, noteRecord(k).LEDColor, noteText(k));
            break;
        case Kind::Options:
            result = store::writeOptions(optionsLeft(k), optionsTop(k));
            break;
        case Kind::Archive:
            result = archive::putInFront(noteRecord(k), archiveText(k), archiveTime());
            break;
        }
        if (!result) {
            std::fprintf(stderr, "fault_child: %s\n", qPrintable(result.error));
            return 1;
        }
    }
}
