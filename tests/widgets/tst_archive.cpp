// The archive window, deleting into the archive and recovering from it, headless.
#include "ui/ArchiveWindow.h"
#include "core/ArchiveFile.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "core/AtomicFile.h"
#include "core/NoteFile.h"
#include "core/NoteSlots.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

using namespace OnTop;

namespace {
const QString ArchiveName = QStringLiteral("Memovane Archive.txt");

QByteArray record(const QString &when, const NoteRecord &r, const QString &text)
{
    return core::formatRecord(when, r, text);
}
} // namespace

class ArchiveWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noArchive();
    void oneRecord();
    void navigation();
    void deletionWhileBrowsing();
    void emptyFile();
    void freeSlots_data();
    void freeSlots();
    void recoverIntoClosedNote();
    void recoverIntoOpenNote();
    void recoverFailureChangesNothing();
    void emptying();
    void deleteSavedNote();
    void deleteUnsavedNoteKeepsTypedText();
    void deleteRefusedWhenArchiveCannotBeWritten();

private:
    std::unique_ptr<testsupport::DataDir> dir;
    std::unique_ptr<testsupport::MessageRecorder> messages;
    Notes *bar = nullptr;
    void startBar();
    Archive *openArchive();
};

void ArchiveWindow::init()
{
    dir = std::make_unique<testsupport::DataDir>();
    messages = std::make_unique<testsupport::MessageRecorder>();
}

void ArchiveWindow::cleanup()
{
    testsupport::destroyProgramWindows(bar);
    core::setWriteFaultHook(nullptr);
    messages.reset();
    dir.reset();
}

void ArchiveWindow::startBar()
{
    bar = new Notes;
    bar->Form_Load();
}

Archive *ArchiveWindow::openArchive()
{
    bar->cmdArchive_Click();
    Archive *a = Archive::existingInstance();
    if (!a || !NoteOpen[ArchiveEntry])
        qFatal("archive window did not open");
    return a;
}

void ArchiveWindow::noArchive()
{
    startBar();
    Archive *a = openArchive();
    QVERIFY(a->isVisible());
    QCOMPARE(a->windowTitle(), QStringLiteral("Notes from the Past"));
    QCOMPARE(a->lblTimeDate->text(), QStringLiteral("There is no record of any deleted notes"));
    QVERIFY(a->txtOldNote->text().isEmpty());
    QVERIFY(!a->cmdPrevious->isEnabled());
    QVERIFY(!a->cmdNext->isEnabled());
    QVERIFY(!a->cmdRecover->isEnabled());
    QVERIFY(!a->cmdDeleteArchive->isEnabled());
    QVERIFY(a->cmdExit->isEnabled());
    // The bar's button closes it again, and the flag follows.
    bar->cmdArchive_Click();
    QVERIFY(!NoteOpen[ArchiveEntry]);
    QTRY_VERIFY(!Archive::existingInstance());
}

void ArchiveWindow::oneRecord()
{
    dir->write(ArchiveName, record(QStringLiteral("1/2/26 at 10:00:00"), {3, 1, 2, 800, -60}, QStringLiteral("Hello")));
    startBar();
    Archive *a = openArchive();
    QCOMPARE(a->lblTimeDate->text(), QStringLiteral("This note was deleted on 1/2/26 at 10:00:00"));
    QCOMPARE(a->txtOldNote->text(), QStringLiteral("Hello\r\n"));
    QCOMPARE(a->txtOldNote->backColor(), NotePalette[3]);
    QVERIFY(!a->cmdNext->isEnabled());
    QVERIFY(!a->cmdPrevious->isEnabled());
    QVERIFY(a->cmdRecover->isEnabled());
}

void ArchiveWindow::navigation()
{
    dir->write(ArchiveName, record("c", {0, 0, 0, 0, 0}, "third") + record("b", {9, 0, 0, 0, 0}, "second") +
                                record("a", {6, 0, 0, 0, 0}, "first"));
    startBar();
    Archive *a = openArchive();
    struct Step {
        void (Archive::*click)();
        const char *text;
        bool next, previous;
        quint32 color;
    };
    // Colour 9 matches no entry, so the box keeps the colour it had.
    const Step steps[] = {
        {nullptr, "third\r\n", false, true, NotePalette[0]},
        {&Archive::cmdPrevious_Click, "second\r\n", true, true, NotePalette[0]},
        {&Archive::cmdPrevious_Click, "first\r\n", true, false, NotePalette[6]},
        {&Archive::cmdNext_Click, "second\r\n", true, true, NotePalette[6]},
        {&Archive::cmdNext_Click, "third\r\n", false, true, NotePalette[0]},
    };
    for (const Step &s : steps) {
        if (s.click)
            (a->*s.click)();
        QCOMPARE(a->txtOldNote->text(), QString::fromLatin1(s.text));
        QCOMPARE(a->cmdNext->isEnabled(), s.next);
        QCOMPARE(a->cmdPrevious->isEnabled(), s.previous);
        QCOMPARE(a->txtOldNote->backColor(), s.color);
    }
}

void ArchiveWindow::deletionWhileBrowsing()
{
    dir->write(ArchiveName, record("b", {}, "newer") + record("a", {}, "older"));
    startBar();
    Archive *a = openArchive();
    a->cmdPrevious_Click();
    QCOMPARE(a->txtOldNote->text(), QStringLiteral("older\r\n"));
    QVERIFY(core::putInFront(NoteRecord{}, QStringLiteral("just deleted"), QDateTime::currentDateTime()).ok);
    a->cmdNext_Click();
    QCOMPARE(a->txtOldNote->text(), QStringLiteral("just deleted\r\n"));
    QVERIFY(!a->cmdNext->isEnabled());
}

void ArchiveWindow::emptyFile()
{
    dir->write(ArchiveName, QByteArray());
    startBar();
    Archive *a = openArchive();
    QCOMPARE(a->lblTimeDate->text(), QStringLiteral("There is no record of any deleted notes"));
    QVERIFY(a->txtOldNote->text().isEmpty());
    QCOMPARE(a->ArchiveIndex, 0);
    QVERIFY(!a->cmdNext->isEnabled());
    QVERIFY(!a->cmdPrevious->isEnabled());
    QVERIFY(a->cmdRecover->isEnabled());
    QVERIFY(a->cmdDeleteArchive->isEnabled());
    // Nothing was read, so there is nothing to put back.
    a->cmdRecover_Click();
    for (auto *b : a->cmdRecoverNote)
        QVERIFY(!b || b->isHidden());
}

void ArchiveWindow::freeSlots_data()
{
    QTest::addColumn<QList<int>>("free");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("slots 0 and 3") << QList<int>{0, 3} << QStringList{"1", "4"};
    QTest::newRow("slots 3 and 12") << QList<int>{3, 12} << QStringList{"4", "13"};
    QTest::newRow("none") << QList<int>{} << QStringList{};
}

void ArchiveWindow::freeSlots()
{
    QFETCH(QList<int>, free);
    QFETCH(QStringList, captions);
    dir->write(ArchiveName, record("a", {}, "x"));
    startBar();
    for (int i = 0; i < NoteCount; ++i)
        bar->setLedColor(i, free.contains(i) ? ButtonFace : LEDPalette[0]);
    Archive *a = openArchive();
    a->cmdRecover_Click();
    a->cmdRecover_Click(); // a second click shows the same column
    QStringList shown;
    QList<int> tops;
    for (int i = 0; i < NoteCount; ++i)
        if (a->cmdRecoverNote[i] && a->cmdRecoverNote[i]->isVisible()) {
            shown << a->cmdRecoverNote[i]->text();
            tops << a->cmdRecoverNote[i]->y();
        }
    QCOMPARE(shown, captions);
    const QList<int> designTops = {480 / 15, 735 / 15};
    QCOMPARE(tops, designTops.mid(0, captions.size()));
    // The other choice hides these.
    a->cmdDeleteArchive_Click();
    QVERIFY(a->cmdDeleteAll->isVisible());
    for (auto *b : a->cmdRecoverNote)
        QVERIFY(!b || b->isHidden());
}

void ArchiveWindow::recoverIntoClosedNote()
{
    const QByteArray file = record("a", {2, 1, 1, 800, 400}, "back\r\nagain");
    dir->write(ArchiveName, file);
    startBar();
    Archive *a = openArchive();
    a->cmdRecover_Click();
    a->cmdRecoverNote[5]->click();
    QCOMPARE(NoteInfo[5], (NoteRecord{2, 1, 1, 800, 400}));
    QCOMPARE(bar->ledColor(5), LEDPalette[1]);
    QCOMPARE(dir->read(QStringLiteral("Memovane 6.txt")), QByteArray("2\r\n1\r\n1\r\n800\r\n400\r\nback\r\nagain\r\n"));
    QVERIFY(!NoteOpen[5]);
    QVERIFY(!NoteOpen[ArchiveEntry]);
    QTRY_VERIFY(!Archive::existingInstance());
    QCOMPARE(dir->read(ArchiveName), file);
    QTRY_COMPARE(testsupport::visibleTopLevels(), 1); // the bar alone
}

void ArchiveWindow::recoverIntoOpenNote()
{
    dir->write(ArchiveName, record("a", {2, 1, 3, 800, 400}, "archived"));
    startBar();
    Archive *a = openArchive();
    a->cmdRecover_Click();
    bar->cmdMakeNote_Click(5); // opened meanwhile: an empty default note
    Note1 *w = NoteForm[6];
    const QRect placed = w->geometry();
    a->cmdRecoverNote[5]->click();
    QVERIFY(NoteOpen[5]);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Text1->text(), QStringLiteral("archived\r\n"));
    QCOMPARE(w->geometry(), placed);
    QCOMPARE(w->Text1->backColor(), NotePalette[0]);
    QCOMPARE(NoteInfo[5], (NoteRecord{2, 1, 3, 800, 400}));
    QCOMPARE(bar->ledColor(5), LEDPalette[3]);
    QCOMPARE(dir->read(QStringLiteral("Memovane 6.txt")), QByteArray("2\r\n1\r\n3\r\n800\r\n400\r\narchived\r\n"));
}

void ArchiveWindow::recoverFailureChangesNothing()
{
    dir->write(ArchiveName, record("a", {2, 1, 1, 800, 400}, "archived"));
    startBar();
    Archive *a = openArchive();
    a->cmdRecover_Click();
    bar->cmdMakeNote_Click(2);
    NoteForm[3]->Text1->setText(QStringLiteral("typed, not saved"));
    const NoteRecord before = NoteInfo[2];
    core::setWriteFaultHook([](const QString &, QString *reason) {
        *reason = QStringLiteral("disk full");
        return false;
    });
    a->cmdRecoverNote[2]->click();
    QCOMPARE(messages->messages.size(), 1);
    QVERIFY(messages->messages[0].text.contains(QStringLiteral("disk full")));
    QCOMPARE(NoteForm[3]->Text1->text(), QStringLiteral("typed, not saved"));
    QCOMPARE(NoteInfo[2], before);
    QCOMPARE(bar->ledColor(2), ButtonFace);
    QVERIFY(!dir->exists(QStringLiteral("Memovane 3.txt")));
    QVERIFY(Archive::existingInstance() && Archive::existingInstance()->isVisible());
}

void ArchiveWindow::emptying()
{
    dir->write(ArchiveName, record("a", {}, "x"));
    startBar();
    Archive *a = openArchive();
    a->cmdDeleteArchive_Click();
    a->cmdDeleteAll->click();
    QVERIFY(!dir->exists(ArchiveName));
    QVERIFY(!NoteOpen[ArchiveEntry]);
    QTRY_VERIFY(!Archive::existingInstance());
    a = openArchive();
    QCOMPARE(a->lblTimeDate->text(), QStringLiteral("There is no record of any deleted notes"));
    QVERIFY(!a->cmdRecover->isEnabled());
}

void ArchiveWindow::deleteSavedNote()
{
    dir->write(QStringLiteral("Memovane 4.txt"), QByteArray("3\r\n1\r\n0\r\n800\r\n-60\r\nHello"));
    startBar();
    bar->cmdMakeNote_Click(3);
    Note1 *w = NoteForm[4];
    w->cmdSave_Click(); // armed, then withdrawn by the delete button
    w->cmdDelete_Click();
    QVERIFY(!w->SavePending);
    QVERIFY(w->cmdDeleteVerify->isVisible());
    w->cmdDeleteVerify->click();
    const QByteArray archived = dir->read(ArchiveName);
    const qsizetype firstLineEnd = archived.indexOf("\r\n");
    QVERIFY(firstLineEnd > 0);
    QCOMPARE(archived.mid(firstLineEnd + 2), QByteArray("3\r\n1\r\n0\r\n800\r\n-60\r\nHello\r\n\x01\r\n"));
    QVERIFY(!dir->exists(QStringLiteral("Memovane 4.txt")));
    QCOMPARE(bar->ledColor(3), ButtonFace);
    QVERIFY(NoteText[3].isEmpty());
    QCOMPARE(NoteInfo[3], (NoteRecord{0, 0, 0, 1600, 1600}));
    QVERIFY(!NoteOpen[3]);
}

void ArchiveWindow::deleteUnsavedNoteKeepsTypedText()
{
    dir->write(QStringLiteral("Memovane 2.txt"), QByteArray("0\r\n0\r\n0\r\n800\r\n800\r\nA"));
    startBar();
    bar->cmdMakeNote_Click(1);
    Note1 *w = NoteForm[2];
    w->Text1->setText(QStringLiteral("B typed"));
    w->pctColor_Click(4); // chosen, not saved: still archived with the note
    w->cmdDelete_Click();
    w->cmdDeleteVerify_Click();
    const QByteArray archived = dir->read(ArchiveName);
    QVERIFY(archived.contains("\r\n4\r\n0\r\n0\r\n800\r\n800\r\nB typed\r\n\x01\r\n"));
    QVERIFY(!archived.contains("\r\nA\r\n"));
}

void ArchiveWindow::deleteRefusedWhenArchiveCannotBeWritten()
{
    dir->write(QStringLiteral("Memovane 1.txt"), QByteArray("0\r\n0\r\n2\r\n400\r\n400\r\nkeep me"));
    startBar();
    Note1 *w = NoteForm[1]; // red: opened at start
    QVERIFY(w && NoteOpen[0]);
    core::setWriteFaultHook([](const QString &, QString *reason) {
        *reason = QStringLiteral("No space left on device");
        return false;
    });
    w->cmdDelete_Click();
    w->cmdDeleteVerify_Click();
    QCOMPARE(messages->messages.size(), 1);
    QVERIFY(messages->messages[0].text.contains(QStringLiteral("No space left on device")));
    QVERIFY(NoteOpen[0]);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Text1->text(), QStringLiteral("keep me"));
    QCOMPARE(bar->ledColor(0), LEDPalette[2]);
    QVERIFY(dir->exists(QStringLiteral("Memovane 1.txt")));
    QVERIFY(!dir->exists(ArchiveName));
}

QTEST_MAIN(ArchiveWindow)
#include "tst_archive.moc"
