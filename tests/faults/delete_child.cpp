// Deletes note 3 through its window, typed into and journaled, and is killed the moment the
// note's file is gone from its name (under its hidden name, as the delete moves it first), before
// anything after that runs.
// delete_child FOLDER: the folder holds "Memovane 3.txt"; the journal is kept in FOLDER too.
#include "core/files/AtomicFile.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteFile.h"
#include "core/notes/NoteSlots.h"
#include "desktop/Messages.h"
#include "ui/NoteWindow.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: delete_child FOLDER\n");
        return 2;
    }
    const core::DataFolder folder(QString::fromLocal8Bit(argv[1]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message here means the delete did not get as far as the file.
    desktop::setMessageHook([](const desktop::ShownMessage &m) {
        std::fprintf(stderr, "delete_child: %s\n", qPrintable(m.text));
        std::_Exit(4);
    });
    core::NoteJournal journal(folder);
    core::NoteSlots noteSlots(folder);
    noteSlots.load();
    auto *window = new ui::NoteWindow(noteSlots, 2);
    window->setJournal(&journal);
    window->showOnTop();
    window->setText(QStringLiteral("typed words"));
    journal.flushNow();

    const QString notePath = core::noteFilePath(folder, 2);
    core::setWriteFaultHook([notePath](const QString &path, QString *) {
        if (path == notePath) {
            // Moved as the delete moves it; then the process dies where it stands.
            ::rename(QFile::encodeName(path).constData(), QFile::encodeName(core::temporaryFor(path)).constData());
            ::raise(SIGKILL);
        }
        return true; // every other write goes ahead
    });
    window->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    auto *confirm = window->findChild<QPushButton *>(QStringLiteral("confirmDeleteButton"));
    if (!confirm) {
        std::fprintf(stderr, "delete_child: no delete confirmation\n");
        return 2;
    }
    confirm->click();
    std::fprintf(stderr, "delete_child: the delete never reached the note's file\n");
    return 3;
}
