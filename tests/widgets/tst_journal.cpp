// The journal as the windows keep it: written while a note holds a change that is not on disk,
// gone once it does not, and read back at a start after a run that did not end in order.
#include "core/archive/ArchiveFile.h"
#include "core/files/AtomicFile.h"
#include "core/journal/JournalFile.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteSlots.h"
#include "desktop/Translations.h"
#include "support/BarFixture.h"
#include "support/Keyboard.h"
#include "ui/BarWindow.h"
#include "ui/JournalRestore.h"
#include "ui/NoteWindow.h"
#include "ui/Palette.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <sys/mount.h>

using testsupport::child;
using testsupport::noteFile;
using testsupport::noteHeader;
using testsupport::textOf;
using testsupport::type;

namespace {
// Well above the journal's hand-off (the 0.2 s bound is the crash test's), below QTRY's default.
constexpr int JournalWaitMs = 2000;

void click(ui::NoteWindow *w, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

void endOfText(ui::NoteWindow *w)
{
    QTest::keyClick(textOf(w), Qt::Key_End, Qt::ControlModifier);
}
} // namespace

using WindowChange = std::function<void(ui::NoteWindow *)>;
Q_DECLARE_METATYPE(WindowChange)

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typingIsJournaledUntilLetGo_data();
    void typingIsJournaledUntilLetGo();
    void recordChangeAloneIsJournaled_data();
    void recordChangeAloneIsJournaled();
    void backToTheSavedTextLetsGo();
    void everyKindOfEditReadsBack();
    void undoOfALargeNoteLetsGo();
    void longNoteFilledInIsNoTyping();
    void typingDuringALongFill_data();
    void typingDuringALongFill();
    void orderlyEndsLeaveNoJournal_data();
    void orderlyEndsLeaveNoJournal();
    void failedSaveKeepsItsJournal();
    void failedDeleteKeepsItsJournal();
    void closingFromTheBarArchivesTheTyping_data();
    void closingFromTheBarArchivesTheTyping();
    void closingWhereTheArchiveRefusesKeepsTheNoteOpen();

    void startBringsTypingBack_data();
    void startBringsTypingBack();
    void journalEqualToTheFileGoesQuietly();
    void damagedJournalIsReportedAndKept_data();
    void damagedJournalIsReportedAndKept();
    void noticeInTheUsersLanguage();
    void journalsInTheDataFolderMoveOut();
    void journalsThatCannotLeaveTheDataFolderAreTold();
    void fileChangedSinceTheTypingBegan_data();
    void fileChangedSinceTheTypingBegan();

private:
    testsupport::DataDir &dir() { return f->dir; }
    ui::BarWindow *startBar(const AutoHideRequest &autoHide = {});
    // Starts the bar as the program does after a run that did not end in order.
    ui::BarWindow *startAndRestore(const AutoHideRequest &autoHide = {});
    bool journalExists(int slot) { return dir().exists(core::JournalFile::fileName(slot)); }
    std::optional<core::JournalFile::Entry> journalOf(int slot);
    void writeJournal(int slot, const core::NoteRecord &record, const QString &text);

    std::unique_ptr<core::NoteJournal> journal;
    std::unique_ptr<testsupport::BarFixture> f;
};

void TestJournal::init()
{
    f = std::make_unique<testsupport::BarFixture>();
    journal = std::make_unique<core::NoteJournal>(f->noteSlots.folder());
}

void TestJournal::cleanup()
{
    f->bar.reset();
    journal.reset();
    f.reset();
}

ui::BarWindow *TestJournal::startBar(const AutoHideRequest &autoHide)
{
    f->bar = std::make_unique<ui::BarWindow>(f->noteSlots, autoHide);
    f->bar->setJournal(journal.get());
    f->bar->start();
    return f->bar.get();
}

ui::BarWindow *TestJournal::startAndRestore(const AutoHideRequest &autoHide)
{
    startBar(autoHide);
    ui::restoreUnsavedTyping(*f->bar, f->noteSlots, *journal, f->noteSlots.folder());
    return f->bar.get();
}

std::optional<core::JournalFile::Entry> TestJournal::journalOf(int slot)
{
    if (!journalExists(slot))
        return std::nullopt;
    return core::JournalFile::decode(slot, dir().read(core::JournalFile::fileName(slot)), nullptr);
}

void TestJournal::writeJournal(int slot, const core::NoteRecord &record, const QString &text)
{
    QVERIFY(testsupport::writeJournal(f->noteSlots.folder(), slot, core::JournalFile::encode(slot, record, text)));
}

void TestJournal::typingIsJournaledUntilLetGo_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("saved") << "save";
    QTest::newRow("deleted") << "delete";
    QTest::newRow("closed from the bar") << "bar";
}

// Typing reaches the journal by itself; each way of letting the note go takes the journal along.
void TestJournal::typingIsJournaledUntilLetGo()
{
    QFETCH(QString, end);
    dir().write(noteFile(3), noteHeader({2, 0, 0, 1000, 1000}) + "first");
    startBar();
    ui::NoteWindow *w = f->openNote(2);
    endOfText(w);
    type(textOf(w), QStringLiteral(" and\nmore"));
    QVERIFY(!journalExists(2));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(2), JournalWaitMs);
    const std::optional<core::JournalFile::Entry> entry = journalOf(2);
    QVERIFY(entry);
    QCOMPARE(entry->text, QStringLiteral("first and\r\nmore"));
    QCOMPARE(entry->record, (core::NoteRecord{2, 0, 0, 1000, 1000}));
    QCOMPARE(dir().read(noteFile(3)), noteHeader({2, 0, 0, 1000, 1000}) + "first"); // the file waits for a save

    if (end == QLatin1String("save")) {
        click(w, QStringLiteral("saveButton"));
        click(w, QStringLiteral("saveButton"));
        QCOMPARE(dir().read(noteFile(3)), noteHeader({2, 0, 0, 1000, 1000}) + "first and\r\nmore");
    } else if (end == QLatin1String("delete")) {
        click(w, QStringLiteral("deleteButton"));
        click(w, QStringLiteral("confirmDeleteButton"));
        QVERIFY(!dir().exists(noteFile(3)));
    } else if (end == QLatin1String("bar")) {
        QTest::mouseClick(f->noteButton(2), Qt::LeftButton);
        QCOMPARE(dir().read(noteFile(3)), noteHeader({2, 0, 0, 1000, 1000}) + "first");
    } else {
        QFAIL(qPrintable(QStringLiteral("no such row: %1").arg(end)));
    }
    QVERIFY(!f->bar->isNoteOpen(2));
    QVERIFY(!journalExists(2));
    // Nothing the worker still held comes back afterwards.
    journal->flushNow();
    QTest::qWait(3 * core::NoteJournal::HandOffMs);
    QVERIFY(!journalExists(2));
    QCOMPARE(f->messages.messages.size(), 0);
}

void TestJournal::recordChangeAloneIsJournaled_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<core::NoteRecord>("changed");
    QTest::newRow("colour") << "colorChoice5" << core::NoteRecord{5, 0, 0, 1500, 1500};
    QTest::newRow("size") << "sizeChoice2" << core::NoteRecord{1, 2, 0, 1500, 1500};
}

// A colour or size is unsaved work as text is; choosing the one on disk again lets the journal go.
void TestJournal::recordChangeAloneIsJournaled()
{
    QFETCH(QString, choice);
    QFETCH(core::NoteRecord, changed);
    dir().write(noteFile(1), noteHeader({1, 0, 0, 1500, 1500}) + "kept");
    startBar();
    ui::NoteWindow *w = f->openNote(0);
    const QString opener = choice.startsWith(QLatin1String("color")) ? QStringLiteral("colorButton")
                                                                      : QStringLiteral("sizeButton");
    click(w, opener);
    click(w, choice);
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(0), JournalWaitMs);
    QCOMPARE(journalOf(0)->record, changed);
    QCOMPARE(journalOf(0)->text, QStringLiteral("kept"));

    click(w, opener);
    click(w, opener == QLatin1String("colorButton") ? QStringLiteral("colorChoice1") : QStringLiteral("sizeChoice0"));
    QVERIFY(!journalExists(0));
    QVERIFY(!w->holdsUnsavedChange());
}

void TestJournal::backToTheSavedTextLetsGo()
{
    dir().write(noteFile(4), noteHeader({0, 0, 0, 900, 900}) + "abc");
    startBar();
    ui::NoteWindow *w = f->openNote(3);
    endOfText(w);
    type(textOf(w), QStringLiteral("d"));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(3), JournalWaitMs);
    QTest::keyClick(textOf(w), Qt::Key_Backspace);
    QVERIFY(!journalExists(3));
    QTest::qWait(3 * core::NoteJournal::HandOffMs);
    QVERIFY(!journalExists(3));

    // Typed again after that, the journal comes back.
    type(textOf(w), QStringLiteral("e"));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(3), JournalWaitMs);
    QCOMPARE(journalOf(3)->text, QStringLiteral("abce"));
}

// The journal takes the edits of the text box as they come; read back, it holds the box's text
// after each kind of edit.
void TestJournal::everyKindOfEditReadsBack()
{
    dir().write(noteFile(5), noteHeader({0, 0, 0, 900, 900}) + "line one\r\nline two");
    startBar();
    ui::NoteWindow *w = f->openNote(4);
    ui::NoteTextEdit *box = textOf(w);
    const std::function<void()> edits[] = {
        [&] { endOfText(w); type(box, QStringLiteral("\nthree")); },
        [&] { QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier); type(box, QStringLiteral("é")); },
        [&] { QTest::keyClick(box, Qt::Key_Delete); QTest::keyClick(box, Qt::Key_Backspace); },
        [&] { box->moveCursor(QTextCursor::Down); box->insertPlainText(QStringLiteral("pasted\nover\nlines 🥛")); },
        [&] { QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier); type(box, QStringLiteral("after a soft break")); },
        [&] { box->selectAll(); box->insertPlainText(QStringLiteral("all replaced")); },
        [&] { box->undo(); box->undo(); },
        [&] { box->redo(); },
    };
    for (const auto &edit : edits) {
        edit();
        const QString shown = box->text();
        QTRY_COMPARE_WITH_TIMEOUT(journalOf(4).value_or(core::JournalFile::Entry{}).text, shown, JournalWaitMs);
    }
}

// A note too long to compare on every keystroke is unsaved once typed into, and saved again when
// the typing is undone.
void TestJournal::undoOfALargeNoteLetsGo()
{
    const QByteArray text(200 * 1024, 'x');
    dir().write(noteFile(6), noteHeader({0, 0, 0, 900, 900}) + text);
    startBar();
    ui::NoteWindow *w = f->openNote(5);
    endOfText(w);
    type(textOf(w), QStringLiteral("ab"));
    QVERIFY(w->holdsUnsavedChange());
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(5), JournalWaitMs);
    QCOMPARE(journalOf(5)->text, QString::fromLatin1(text) + QStringLiteral("ab"));
    textOf(w)->undo();
    QVERIFY(!w->holdsUnsavedChange());
    QVERIFY(!journalExists(5));
}

// A long note's text comes into its box once the window is shown: that is no typing, and the typing
// after it names the version of the file the text was read from.
void TestJournal::longNoteFilledInIsNoTyping()
{
    const QByteArray file = noteHeader({0, 0, 1, 900, 900}) + QByteArray(300 * 1024, 'x');
    dir().write(noteFile(4), file);
    startBar();
    ui::NoteWindow *w = f->bar->noteWindow(3);
    QVERIFY(w);
    QTRY_VERIFY(textOf(w)->isVisible());
    QTest::qWait(3 * core::NoteJournal::HandOffMs);
    QVERIFY(!journalExists(3));
    QVERIFY(!w->holdsUnsavedChange());
    endOfText(w);
    type(textOf(w), QStringLiteral("ab"));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(3), JournalWaitMs);
    QCOMPARE(journalOf(3)->base, core::JournalFile::versionOf(file));
}

void TestJournal::typingDuringALongFill_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("journaled") << "journal";
    QTest::newRow("saved") << "save";
    QTest::newRow("let fill") << "wait";
}

// A long note's text goes in between events, and the box takes typing meanwhile: what is typed
// is kept where it was typed, and the journal and a save take the whole text with it, not the part
// that was in when they were asked.
void TestJournal::typingDuringALongFill()
{
    QFETCH(QString, then);
    QByteArray body;
    for (int i = 0; body.size() < 4 * 1024 * 1024; ++i)
        body += "line " + QByteArray::number(i) + " of a long note\r\n";
    body += "the end";
    const QByteArray file = noteHeader({0, 0, 1, 900, 900}) + body;
    dir().write(noteFile(4), file);
    startBar();
    ui::NoteWindow *w = f->bar->noteWindow(3);
    QVERIFY(w);
    ui::NoteTextEdit *box = textOf(w);
    QTRY_VERIFY(box->isVisible());
    QVERIFY(box->isFilling());
    QVERIFY(box->document()->characterCount() > 1); // its first lines are on screen
    type(box, QStringLiteral("typed "));
    QVERIFY(box->isFilling());
    const QString whole = QStringLiteral("typed ") + QString::fromLatin1(body);

    if (then == QLatin1String("journal")) {
        journal->flushNow();
        QTRY_VERIFY_WITH_TIMEOUT(journalExists(3), JournalWaitMs);
        const std::optional<core::JournalFile::Entry> entry = journalOf(3);
        QVERIFY(entry);
        QCOMPARE(entry->text.size(), whole.size());
        QVERIFY(entry->text == whole);
        QCOMPARE(entry->base, core::JournalFile::versionOf(file));
    } else if (then == QLatin1String("save")) {
        QVERIFY(w->save());
        QVERIFY(dir().read(noteFile(4)) == noteHeader({0, 0, 1, 900, 900}) + whole.toLatin1());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!box->isFilling(), 10000);
        QVERIFY(w->holdsUnsavedChange());
        QVERIFY(box->text() == whole);
    }
    QVERIFY(!box->isFilling());
}

void TestJournal::orderlyEndsLeaveNoJournal_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("interactive") << "interactive";
    QTest::newRow("silent (a signal)") << "silent";
    QTest::newRow("the session's save") << "session";
}

// The open notes are saved first, then their journals go; at a session's save the program goes on
// and journals again what is typed after it.
void TestJournal::orderlyEndsLeaveNoJournal()
{
    QFETCH(QString, end);
    dir().write(noteFile(7), noteHeader({2, 1, 1, 2800, 2800}) + "yellow");
    startBar();
    QVERIFY(f->bar->isNoteOpen(6));
    ui::NoteWindow *yellow = f->bar->noteWindow(6);
    endOfText(yellow);
    type(textOf(yellow), QStringLiteral(" and more"));
    ui::NoteWindow *fresh = f->openNote(1);
    type(textOf(fresh), QStringLiteral("never saved"));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(6) && journalExists(1), JournalWaitMs);

    if (end == QLatin1String("session"))
        f->bar->saveForSession();
    else
        QVERIFY(f->bar->shutdown(end == QLatin1String("silent") ? ui::BarWindow::Ending::Silent
                                                                  : ui::BarWindow::Ending::Interactive));
    QCOMPARE(dir().read(noteFile(7)), noteHeader({2, 1, 1, 2800, 2800}) + "yellow and more");
    QCOMPARE(dir().read(noteFile(2)), QByteArray("0\r\n0\r\n0\r\n800\r\n800\r\nnever saved"));
    QVERIFY(!journalExists(6));
    QVERIFY(!journalExists(1));
    QTest::qWait(3 * core::NoteJournal::HandOffMs);
    QVERIFY(!journalExists(6));
    QVERIFY(!journalExists(1));

    if (end == QLatin1String("session")) {
        type(textOf(fresh), QStringLiteral("!"));
        QTRY_VERIFY_WITH_TIMEOUT(journalExists(1), JournalWaitMs);
        QCOMPARE(journalOf(1)->text, QStringLiteral("never saved!"));
    }
    QCOMPARE(f->messages.messages.size(), 0);
}

// A note that cannot be saved at the end keeps its journal, flushed, for the next start.
void TestJournal::failedSaveKeepsItsJournal()
{
    startBar();
    type(textOf(f->openNote(0)), QStringLiteral("rescue me"));
    type(textOf(f->openNote(1)), QStringLiteral("fine"));
    core::setWriteFaultHook([](const QString &path, QString *reason) {
        if (!path.endsWith(noteFile(1)))
            return true;
        *reason = QStringLiteral("No space left on device");
        return false;
    });
    QVERIFY(f->bar->shutdown(ui::BarWindow::Ending::Silent));
    QVERIFY(!dir().exists(noteFile(1)));
    QCOMPARE(dir().read(noteFile(2)), QByteArray("0\r\n0\r\n0\r\n800\r\n800\r\nfine"));
    QVERIFY(!journalExists(1));
    QVERIFY(journalExists(0)); // shutdown flushed it: no wait here
    QCOMPARE(journalOf(0)->text, QStringLiteral("rescue me"));
}

// The journal goes just before the note's file; when the file then refuses to go, the typing is
// journaled again, as the note stays open with it.
void TestJournal::failedDeleteKeepsItsJournal()
{
    dir().write(noteFile(3), noteHeader({0, 0, 0, 1000, 1000}) + "first");
    startBar();
    ui::NoteWindow *w = f->openNote(2);
    endOfText(w);
    type(textOf(w), QStringLiteral(" more"));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(2), JournalWaitMs);
    core::setWriteFaultHook([](const QString &path, QString *reason) {
        if (!path.endsWith(noteFile(3)))
            return true;
        *reason = QStringLiteral("Permission denied");
        return false;
    });
    click(w, QStringLiteral("deleteButton"));
    click(w, QStringLiteral("confirmDeleteButton"));
    core::setWriteFaultHook(nullptr);
    QCOMPARE(f->messages.messages.size(), 1);
    QVERIFY(f->messages.messages[0].text.startsWith(QLatin1String("Note 3 could not be deleted.")));
    QVERIFY(f->bar->isNoteOpen(2));
    journal->flushNow();
    QVERIFY(journalExists(2));
    QCOMPARE(journalOf(2)->text, QStringLiteral("first more"));
}

void TestJournal::closingFromTheBarArchivesTheTyping_data()
{
    QTest::addColumn<QByteArray>("file"); // the note's file, none when empty
    QTest::addColumn<WindowChange>("change");
    QTest::addColumn<QString>("archived"); // the archive's new record's text; none when empty
    QTest::addColumn<bool>("unsaved");     // what the number says before the close
    const QByteArray saved = noteHeader({2, 1, 0, 900, 600}) + "first";
    const auto typing = [](const QString &keys) {
        return WindowChange([keys](ui::NoteWindow *w) {
            endOfText(w);
            type(textOf(w), keys);
        });
    };
    QTest::newRow("typed into a saved note") << saved << typing(QStringLiteral(" and\nmore")) << "first and\r\nmore" << true;
    QTest::newRow("typed into an empty slot") << QByteArray() << typing(QStringLiteral("new words")) << "new words" << true;
    QTest::newRow("typed and erased again")
        << saved << WindowChange([](ui::NoteWindow *w) {
               endOfText(w);
               type(textOf(w), QStringLiteral("ab"));
               QTest::keyClick(textOf(w), Qt::Key_Backspace);
               QTest::keyClick(textOf(w), Qt::Key_Backspace);
           })
        << QString() << false;
    QTest::newRow("only its colour changed") << saved << WindowChange([](ui::NoteWindow *w) {
        click(w, QStringLiteral("colorButton"));
        click(w, QStringLiteral("colorChoice4"));
    }) << QString() << true;
    QTest::newRow("its text box emptied") << saved << WindowChange([](ui::NoteWindow *w) {
        QTest::keyClick(textOf(w), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(textOf(w), Qt::Key_Delete);
    }) << QString() << true;
}

// A note closed from the bar with unsaved typing closes with its saved text; what was typed goes
// into the archive as a record of its own, dated now, with the note's colour, size and place. Its
// number says "unsaved changes" until then.
void TestJournal::closingFromTheBarArchivesTheTyping()
{
    QFETCH(QByteArray, file);
    QFETCH(WindowChange, change);
    QFETCH(QString, archived);
    QFETCH(bool, unsaved);
    if (!file.isEmpty())
        dir().write(noteFile(4), file);
    startBar();
    ui::NoteWindow *w = f->openNote(3);
    const core::NoteRecord record = f->noteSlots.record(3);
    change(w);
    QTRY_COMPARE(f->noteButton(3)->accessibleName().contains(QLatin1String("unsaved changes")), unsaved);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(f->noteButton(3), Qt::LeftButton);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY(!f->bar->isNoteOpen(3));
    QCOMPARE(dir().exists(noteFile(4)), !file.isEmpty());
    if (!file.isEmpty())
        QCOMPARE(dir().read(noteFile(4)), file);
    QTRY_VERIFY(!f->noteButton(3)->accessibleName().contains(QLatin1String("unsaved changes")));
    QVERIFY(!journalExists(3));
    QCOMPARE(f->messages.messages.size(), 0);

    if (archived.isEmpty()) {
        QVERIFY(!dir().exists(QStringLiteral("Memovane Archive.txt")));
    } else {
        core::ShownNote shown;
        const core::ReadOutcome read = core::readArchiveFile(f->noteSlots.folder(), 1, &shown);
        QVERIFY(!read.readError);
        QVERIFY(read.atEnd); // the one record
        QCOMPARE(shown.text, archived + QLatin1String("\r\n"));
        QCOMPARE(shown.record.color, double(record.color));
        QCOMPARE(shown.record.size, record.size);
        QCOMPARE(shown.record.left, double(record.left));
        QCOMPARE(shown.record.top, record.top);
        bool dated = false;
        for (QDateTime t = before; t <= after && !dated; t = t.addSecs(1))
            dated = shown.deletionLine == core::deletionLine(t);
        QVERIFY2(dated, qPrintable(shown.deletionLine.value_or(QString())));
    }
    // Opened again, it shows what its file holds.
    QCOMPARE(textOf(f->openNote(3))->text(), file.isEmpty() ? QString() : QStringLiteral("first"));
}

// The archive cannot be written: the note stays open with what was typed, and its journal stays.
void TestJournal::closingWhereTheArchiveRefusesKeepsTheNoteOpen()
{
    dir().write(noteFile(4), noteHeader({0, 0, 0, 900, 600}) + "first");
    startBar();
    ui::NoteWindow *w = f->openNote(3);
    endOfText(w);
    type(textOf(w), QStringLiteral(" typed"));
    core::setWriteFaultHook([](const QString &path, QString *reason) {
        if (!path.endsWith(QLatin1String("Memovane Archive.txt")))
            return true;
        *reason = QStringLiteral("No space left on device");
        return false;
    });
    QTest::mouseClick(f->noteButton(3), Qt::LeftButton);
    core::setWriteFaultHook(nullptr);
    QVERIFY(f->bar->isNoteOpen(3));
    QCOMPARE(textOf(w)->text(), QStringLiteral("first typed"));
    QCOMPARE(f->messages.messages.size(), 1);
    QVERIFY(f->messages.messages[0].text.contains(QLatin1String("No space left on device")));
    journal->flushNow();
    QCOMPARE(journalOf(3)->text, QStringLiteral("first typed"));
    QVERIFY(!dir().exists(QStringLiteral("Memovane Archive.txt")));
}

void TestJournal::startBringsTypingBack_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::newRow("bar shown") << false;
    QTest::newRow("auto-hide") << true;
}

// Each journal's note opens with its text and record, unsaved: the files and LEDs stay as on disk,
// one message names them, and the journals stay until the user lets them go.
void TestJournal::startBringsTypingBack()
{
    QFETCH(bool, autoHide);
    const QByteArray green = noteHeader({1, 0, 0, 1000, 1000}) + "saved green";
    const QByteArray yellow = noteHeader({0, 0, 1, 2000, 2000}) + "saved yellow";
    dir().write(noteFile(2), green);
    dir().write(noteFile(7), yellow);
    writeJournal(1, {3, 1, 0, 1200, 1100}, QStringLiteral("saved green\r\ntyped"));
    writeJournal(4, {6, 0, 0, 500, 500}, QStringLiteral("never saved"));
    writeJournal(6, {0, 0, 1, 2000, 2000}, QStringLiteral("saved yellow, edited"));

    startAndRestore({autoHide, 4000});
    for (int slot : {1, 4, 6}) {
        QVERIFY2(f->bar->isNoteOpen(slot), qPrintable(QString::number(slot + 1)));
        QVERIFY(f->bar->noteWindow(slot)->isVisible());
        QVERIFY(f->bar->noteWindow(slot)->holdsUnsavedChange());
    }
    // Hidden behind its icon, or minimised where there is no notification area.
    QCOMPARE(f->bar->isVisible() && !f->bar->isMinimized(), !autoHide);
    QCOMPARE(textOf(f->bar->noteWindow(1))->text(), QStringLiteral("saved green\r\ntyped"));
    QCOMPARE(textOf(f->bar->noteWindow(4))->text(), QStringLiteral("never saved"));
    QCOMPARE(textOf(f->bar->noteWindow(6))->text(), QStringLiteral("saved yellow, edited"));
    QCOMPARE(f->noteSlots.record(1), (core::NoteRecord{3, 1, 0, 1200, 1100}));
    QCOMPARE(textOf(f->bar->noteWindow(1))->palette().color(QPalette::Base), ui::palette::noteColor(3));
    QCOMPARE(textOf(f->bar->noteWindow(4))->palette().color(QPalette::Base), ui::palette::noteColor(6));

    // Nothing on disk changed; the LEDs show the files.
    QCOMPARE(dir().read(noteFile(2)), green);
    QCOMPARE(dir().read(noteFile(7)), yellow);
    QVERIFY(!dir().exists(noteFile(5)));
    QCOMPARE(f->ledColor(1), ui::palette::importanceColor(0));
    QCOMPARE(f->ledColor(6), ui::palette::importanceColor(1));
    QVERIFY(!f->noteSlots.hasNote(4));
    for (int slot : {1, 4, 6})
        QVERIFY(journalExists(slot));

    QCOMPARE(f->messages.messages.size(), 1);
    const desktop::ShownMessage &m = f->messages.messages.first();
    QCOMPARE(m.title, QStringLiteral("Memovane"));
    QCOMPARE(m.icon, QMessageBox::Information);
    QVERIFY2(m.text.contains(QLatin1String("not saved yet: 2, 5, 7.")), qPrintable(m.text));

    // The user goes on as usual: a save writes the journaled record and text, a close from the bar
    // lets the typing go, and the journals follow.
    click(f->bar->noteWindow(1), QStringLiteral("saveButton"));
    click(f->bar->noteWindow(1), QStringLiteral("saveButton"));
    QCOMPARE(dir().read(noteFile(2)), noteHeader({3, 1, 0, 1200, 1100}) + "saved green\r\ntyped");
    QVERIFY(!journalExists(1));
    QTest::mouseClick(f->noteButton(4), Qt::LeftButton);
    QVERIFY(!journalExists(4));
    QVERIFY(!dir().exists(noteFile(5)));
    QVERIFY(f->bar->shutdown(ui::BarWindow::Ending::Silent));
    QCOMPARE(dir().read(noteFile(7)), noteHeader({0, 0, 1, 2000, 2000}) + "saved yellow, edited");
    QVERIFY(!journalExists(6));
    QCOMPARE(f->messages.messages.size(), 1);
}

// Killed between a save and the journal's removal: there is nothing to bring back or to tell.
void TestJournal::journalEqualToTheFileGoesQuietly()
{
    dir().write(noteFile(3), noteHeader({2, 0, 0, 1000, 1000}) + "same");
    writeJournal(2, {2, 0, 0, 1000, 1000}, QStringLiteral("same"));
    startAndRestore();
    QVERIFY(!f->bar->isNoteOpen(2));
    QVERIFY(!journalExists(2));
    QCOMPARE(f->messages.messages.size(), 0);
}

void TestJournal::damagedJournalIsReportedAndKept_data()
{
    QTest::addColumn<bool>("withGoodOne");
    QTest::newRow("damaged alone") << false;
    QTest::newRow("beside a good one") << true;
}

// A damaged journal is named and set aside unchanged, so that typing in its note later cannot
// replace it; a good one beside it is brought back as usual, in the same message.
void TestJournal::damagedJournalIsReportedAndKept()
{
    QFETCH(bool, withGoodOne);
    QByteArray torn = core::JournalFile::encode(2, {0, 0, 0, 100, 100}, QStringLiteral("a long text that was cut"));
    torn.chop(5);
    dir().write(core::JournalFile::fileName(2), torn);
    dir().write(QStringLiteral(".Memovane 42.journal"), "stray");
    if (withGoodOne)
        writeJournal(0, {0, 0, 0, 200, 200}, QStringLiteral("good"));

    startAndRestore();
    QVERIFY(!journalExists(2));
    const QString aside = core::JournalFile::fileName(2) + QLatin1String(".damaged");
    QCOMPARE(dir().read(aside), torn);
    QCOMPARE(dir().read(QStringLiteral(".Memovane 42.journal")), QByteArray("stray"));
    QVERIFY(!f->bar->isNoteOpen(2));
    QCOMPARE(f->bar->isNoteOpen(0), withGoodOne);

    QCOMPARE(f->messages.messages.size(), 1);
    const desktop::ShownMessage &m = f->messages.messages.first();
    QCOMPARE(m.title, QStringLiteral("Memovane"));
    QCOMPARE(m.icon, withGoodOne ? QMessageBox::Information : QMessageBox::Warning);
    QVERIFY2(m.text.contains(aside + QLatin1String(" (cut short)")), qPrintable(m.text));
    QVERIFY2(m.text.contains(QLatin1String(".Memovane 42.journal")), qPrintable(m.text));
    QCOMPARE(m.text.contains(QLatin1String("not saved yet: 1.")), withGoodOne);

    // The note's own journal now starts afresh beside the damaged one, and goes without it.
    type(textOf(f->openNote(2)), QStringLiteral("new"));
    QTRY_VERIFY_WITH_TIMEOUT(journalExists(2), JournalWaitMs);
    QVERIFY(f->bar->shutdown(ui::BarWindow::Ending::Silent));
    QVERIFY(!journalExists(2));
    QCOMPARE(dir().read(aside), torn);

    // A second start sets a second damaged one aside under another name.
    dir().write(core::JournalFile::fileName(2), "garbage");
    QCOMPARE(core::JournalRecovery::damagedName(f->noteSlots.folder(), core::JournalFile::fileName(2)), aside + QLatin1String(" 2"));
}

// The notice is one of the program's texts like any other, translated with them.
void TestJournal::noticeInTheUsersLanguage()
{
    QTranslator german;
    QVERIFY(desktop::loadTranslation(german, QStringLiteral("de")));
    QVERIFY(QCoreApplication::installTranslator(&german));
    writeJournal(0, {0, 0, 0, 200, 200}, QStringLiteral("typed"));
    dir().write(core::JournalFile::fileName(3), "garbage");
    startAndRestore();
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(f->messages.messages.size(), 1);
    const QString text = f->messages.messages.first().text;
    QVERIFY2(text.startsWith(QLatin1String("Memovane wurde beim letzten Mal nicht richtig beendet.")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("konnten nicht gelesen werden")), qPrintable(text));
}

// Journals beside the notes (an older version kept them there, or a sync tool brought them from
// another machine) open unsaved like this machine's own, are named apart, and leave the data
// folder: their typing is journaled in this machine's folder first. A note brought back from this
// machine's own journal keeps it; the other one is moved here as it is.
void TestJournal::journalsInTheDataFolderMoveOut()
{
    QTemporaryDir state;
    const core::DataFolder here(state.path());
    journal = std::make_unique<core::NoteJournal>(here);
    const core::DataFolder data = f->noteSlots.folder();
    dir().write(noteFile(2), noteHeader({1, 0, 0, 1000, 1000}) + "saved");
    QVERIFY(testsupport::writeJournal(data, 1, core::JournalFile::encode(1, {1, 0, 0, 1000, 1000}, QStringLiteral("saved, typed elsewhere"))));
    QVERIFY(testsupport::writeJournal(data, 4, core::JournalFile::encode(4, {0, 0, 0, 500, 500}, QStringLiteral("from there"))));
    QVERIFY(testsupport::writeJournal(here, 4, core::JournalFile::encode(4, {0, 0, 0, 500, 500}, QStringLiteral("from here"))));
    dir().write(core::JournalFile::fileName(7), "garbage");

    startBar();
    ui::restoreUnsavedTyping(*f->bar, f->noteSlots, *journal, data);

    QCOMPARE(textOf(f->bar->noteWindow(1))->text(), QStringLiteral("saved, typed elsewhere"));
    QCOMPARE(textOf(f->bar->noteWindow(4))->text(), QStringLiteral("from here"));
    QCOMPARE(dir().read(noteFile(2)), noteHeader({1, 0, 0, 1000, 1000}) + "saved");
    const QStringList left = QDir(data.path()).entryList({QStringLiteral("*journal*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    QFile movedFile(here.filePath(core::JournalFile::fileName(1)));
    QVERIFY(movedFile.open(QIODevice::ReadOnly));
    const std::optional<core::JournalFile::Entry> moved = core::JournalFile::decode(1, movedFile.readAll(), nullptr);
    QVERIFY(moved);
    QCOMPARE(moved->text, QStringLiteral("saved, typed elsewhere"));
    QVERIFY(QFileInfo::exists(here.filePath(core::JournalFile::fileName(4) + QLatin1String(".found"))));
    QVERIFY(QFileInfo::exists(here.filePath(core::JournalFile::fileName(7) + QLatin1String(".damaged"))));

    QCOMPARE(f->messages.messages.size(), 1);
    const QString &text = f->messages.messages.first().text;
    QVERIFY2(text.contains(QLatin1String("not saved yet: 5.")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("found in the data folder")) && text.contains(QLatin1String("another machine")) &&
                 text.contains(QLatin1String(": 2.")),
             qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(here.filePath(core::JournalFile::fileName(4) + QLatin1String(".found")))),
             qPrintable(text));
}

// A data folder that refuses every change (here a read-only mount of it): each journal that could
// not be moved out of it or removed from it is named in the message with the reason, and stays.
void TestJournal::journalsThatCannotLeaveTheDataFolderAreTold()
{
    QTemporaryDir state;
    const core::DataFolder here(state.path());
    journal = std::make_unique<core::NoteJournal>(here);
    const core::DataFolder data = f->noteSlots.folder();
    QVERIFY(testsupport::writeJournal(data, 1, core::JournalFile::encode(1, {1, 0, 0, 1000, 1000}, QStringLiteral("typed elsewhere"))));
    QVERIFY(testsupport::writeJournal(data, 4, core::JournalFile::encode(4, {0, 0, 0, 500, 500}, QStringLiteral("from there"))));
    QVERIFY(testsupport::writeJournal(here, 4, core::JournalFile::encode(4, {0, 0, 0, 500, 500}, QStringLiteral("from here"))));
    dir().write(core::JournalFile::fileName(7), "garbage");
    const QStringList before = QDir(data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    const QByteArray path = QFile::encodeName(data.path());
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("a bind mount is not allowed here");
    const bool readOnly = ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (readOnly) {
        startBar();
        ui::restoreUnsavedTyping(*f->bar, f->noteSlots, *journal, data);
    }
    ::umount2(path.constData(), MNT_DETACH);
    if (!readOnly)
        QSKIP("a read-only mount is not allowed here");

    // Note 2's typing came in and is journaled here; its journal there could not be removed.
    QCOMPARE(textOf(f->bar->noteWindow(1))->text(), QStringLiteral("typed elsewhere"));
    QCOMPARE(QDir(data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    QCOMPARE(f->messages.messages.size(), 1);
    const QString &text = f->messages.messages.first().text;
    for (const QString &name : {core::JournalFile::fileName(1), core::JournalFile::fileName(4), core::JournalFile::fileName(7)}) {
        const QString told = QDir::toNativeSeparators(data.filePath(name));
        QVERIFY2(text.contains(told + QLatin1String(": Read-only file system")), qPrintable(told + QLatin1String(" in: ") + text));
    }
    QCOMPARE(f->messages.messages.first().icon, QMessageBox::Warning);
}

// The journal names the version of the file its typing began from. Brought back over a file that
// has changed since (saved on another machine meanwhile), that file is a version from outside: the
// next save keeps it in the archive and says so. Over the same version, or from a journal that
// names none, the save is a save.
void TestJournal::fileChangedSinceTheTypingBegan_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<bool>("kept");
    const QByteArray before = noteHeader({0, 0, 0, 1200, 1200}) + "before";
    const QByteArray now = noteHeader({0, 0, 0, 1200, 1200}) + "saved elsewhere";
    QTest::newRow("changed since") << core::JournalFile::versionOf(before) << true;
    QTest::newRow("not there then") << core::JournalFile::versionOf(std::nullopt) << true;
    QTest::newRow("the same version") << core::JournalFile::versionOf(now) << false;
    QTest::newRow("no version named") << QByteArray() << false;
}

void TestJournal::fileChangedSinceTheTypingBegan()
{
    QFETCH(QByteArray, base);
    QFETCH(bool, kept);
    dir().write(noteFile(3), noteHeader({0, 0, 0, 1200, 1200}) + "saved elsewhere");
    QVERIFY(testsupport::writeJournal(f->noteSlots.folder(), 2,
                                       core::JournalFile::encode(2, {0, 0, 0, 1200, 1200}, QStringLiteral("typed here"), nullptr, base)));
    startAndRestore();
    ui::NoteWindow *w = f->bar->noteWindow(2);
    QVERIFY(w);
    QCOMPARE(textOf(w)->text(), QStringLiteral("typed here"));
    f->messages.messages.clear();
    click(w, QStringLiteral("saveButton"));
    click(w, QStringLiteral("saveButton"));
    QCOMPARE(dir().read(noteFile(3)), noteHeader({0, 0, 0, 1200, 1200}) + "typed here");
    QCOMPARE(dir().exists(QStringLiteral("Memovane Archive.txt")), kept);
    if (kept) {
        QVERIFY(dir().read(QStringLiteral("Memovane Archive.txt")).contains("saved elsewhere\r\n\x01\r\n"));
        QCOMPARE(f->messages.messages.size(), 1);
        // No sync tool shares the test's folder: another program here wrote that version.
        QVERIFY2(f->messages.messages.first().text.contains(QLatin1String("changed outside Memovane")),
                 qPrintable(f->messages.messages.first().text));
    } else {
        QVERIFY(f->messages.messages.isEmpty());
    }
}

QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
