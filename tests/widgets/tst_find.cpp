// Finding a word: in the archive window, stepping through the deleted notes that hold it, and on
// the bar, marking the notes that hold it and opening them one after another. Keyboard alone.
#include "core/archive/ArchiveFile.h"
#include "core/notes/NoteFile.h"
#include "support/BarFixture.h"
#include "ui/ArchiveWindow.h"
#include "ui/BarWindow.h"
#include "ui/FindPopup.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::child;

namespace {
const QString ArchiveName = QStringLiteral("Memovane Archive.txt");

QByteArray archiveOf(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += core::formatRecord(QStringLiteral("3/5/24 at 2:07:37 PM"), core::NoteRecord{1, 0, 0, 0, 0}, text);
    return bytes;
}

QLineEdit *field(const ui::FindPopup *popup)
{
    return child<QLineEdit>(popup, QStringLiteral("findField"));
}

QString found(const ui::FindPopup *popup)
{
    return child<QLabel>(popup, QStringLiteral("findFound"))->text();
}

// Typed as a user types, a key at a time (keyClicks cannot send what is not ASCII).
void type(QWidget *to, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

// Typed over the whole text, as a user would, so the note holds unsaved typing.
void typeOver(ui::NoteTextEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->insertPlainText(text);
}

QString selected(const ui::ArchiveWindow *a)
{
    return child<ui::NoteTextEdit>(a, QStringLiteral("text"))->textCursor().selectedText();
}
} // namespace

class TestFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void archiveSteps();
    void archiveNotFound();
    void archiveCountComesLater();
    void barMarksAndOpens();
    void barMarksFollowTyping();

private:
    ui::ArchiveWindow *openArchiveFind();

    std::unique_ptr<testsupport::BarFixture> f;
};

void TestFind::init()
{
    f = std::make_unique<testsupport::BarFixture>();
}

void TestFind::cleanup()
{
    f.reset();
}

ui::ArchiveWindow *TestFind::openArchiveFind()
{
    f->startBar();
    ui::ArchiveWindow *a = f->openArchive();
    a->activateWindow();
    if (!QTest::qWaitForWindowActive(a))
        qFatal("the archive window is not active");
    QTest::keyClick(a, Qt::Key_F, Qt::ControlModifier);
    ui::FindPopup *popup = a->findPopup();
    if (!popup || !QTest::qWaitFor([&] { return QApplication::focusWidget() == field(popup); }))
        qFatal("the find field has not the keyboard");
    return a;
}

void TestFind::archiveSteps()
{
    // Records 2, 4 and 5 hold the word, each spelt another way; 5 is kept in UTF-8.
    f->dir.write(ArchiveName, archiveOf({QStringLiteral("nothing"), QStringLiteral("a Crème brûlée"),
                                         QStringLiteral("cream"), QStringLiteral("first\r\nCREME again"),
                                         QStringLiteral("Ёлка and creme")}));
    ui::ArchiveWindow *a = openArchiveFind();
    ui::FindPopup *popup = a->findPopup();
    QVERIFY(popup && popup->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), field(popup));
    QCOMPARE(field(popup)->accessibleName(), QStringLiteral("Find"));
    // The window's own layout is untouched: the field stands in a window of its own.
    QVERIFY(popup->isWindow());

    type(field(popup), QStringLiteral("crème"));
    QTRY_COMPARE(found(popup), QStringLiteral("Match 1 of 3"));
    QCOMPARE(a->position(), 2);
    QCOMPARE(selected(a), QStringLiteral("Crème"));
    QCOMPARE(child<QLabel>(popup, QStringLiteral("findFound"))->accessibleName(), QStringLiteral("Match 1 of 3"));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int position;
        const char *found;
    } steps[] = {
        {Qt::Key_Return, Qt::NoModifier, 4, "Match 2 of 3"},
        {Qt::Key_F3, Qt::NoModifier, 5, "Match 3 of 3"},
        {Qt::Key_Enter, Qt::NoModifier, 2, "Match 1 of 3"}, // round to the newest
        {Qt::Key_Return, Qt::ShiftModifier, 5, "Match 3 of 3"}, // and back to the oldest
        {Qt::Key_F3, Qt::ShiftModifier, 4, "Match 2 of 3"},
    };
    for (const auto &step : steps) {
        key(step.key, step.modifiers);
        QCOMPARE(a->position(), step.position);
        QCOMPARE(found(popup), QLatin1String(step.found));
    }
    QCOMPARE(selected(a), QStringLiteral("CREME"));
    QVERIFY(a->findChild<QPushButton *>(QStringLiteral("newerButton"))->isEnabled());
    QVERIFY(a->findChild<QPushButton *>(QStringLiteral("olderButton"))->isEnabled());

    // Escape closes the field only; F3 in the window goes on with its word.
    key(Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QVERIFY(a->isVisible());
    QTRY_VERIFY(a->isActiveWindow());
    QTest::keyClick(a, Qt::Key_F3);
    QCOMPARE(a->position(), 5);
}

void TestFind::archiveNotFound()
{
    f->dir.write(ArchiveName, archiveOf({QStringLiteral("one"), QStringLiteral("two")}));
    ui::ArchiveWindow *a = openArchiveFind();
    ui::FindPopup *popup = a->findPopup();
    // "t" is in record 2, which stays on show while nothing else is found.
    QTest::keyClicks(field(popup), QStringLiteral("three"));
    QTRY_COMPARE(found(popup), QStringLiteral("Not found"));
    QCOMPARE(a->position(), 2);
    key(Qt::Key_Return);
    QCOMPARE(a->position(), 2);
    // The deletion line is no part of the text.
    field(popup)->setText(QStringLiteral("PM"));
    QTRY_COMPARE(found(popup), QStringLiteral("Not found"));
}

// A large archive is looked through in pieces: the newest match is on show at once, and the count
// comes as the search goes on, while the window keeps answering.
void TestFind::archiveCountComesLater()
{
    QStringList texts(6000, QStringLiteral("call the plumber"));
    texts[0] = QStringLiteral("the zebra");
    texts[5999] = QStringLiteral("one more zebra");
    f->dir.write(ArchiveName, archiveOf(texts));
    ui::ArchiveWindow *a = openArchiveFind();
    ui::FindPopup *popup = a->findPopup();
    // Pieces of the least time, 64 records each, so that the search is still under way below.
    a->setFindPiece(std::chrono::nanoseconds(0));
    QTest::keyClicks(field(popup), QStringLiteral("zebra"));
    QCOMPARE(a->position(), 1);
    QVERIFY(a->isFinding());
    QCOMPARE(found(popup), QStringLiteral("Match 1 of 1 so far"));
    QTRY_COMPARE(found(popup), QStringLiteral("Match 1 of 2"));
    key(Qt::Key_Return);
    QCOMPARE(a->position(), 6000);
    // Asked for before it is found, the next match is shown once the search comes to it.
    field(popup)->setText(QStringLiteral("zebr"));
    QCOMPARE(a->position(), 1);
    key(Qt::Key_Return);
    QVERIFY(a->isFinding());
    QCOMPARE(a->position(), 1);
    QTRY_COMPARE(a->position(), 6000);
    QCOMPARE(found(popup), QStringLiteral("Match 2 of 2"));
}

void TestFind::barMarksAndOpens()
{
    f->dir.write(testsupport::noteFile(2), testsupport::noteHeader({}) + QByteArray("Crème brûlée"));
    f->dir.write(testsupport::noteFile(5), testsupport::noteHeader({}) + QByteArray("creme"));
    f->dir.write(testsupport::noteFile(7), testsupport::noteHeader({}) + QByteArray("cream"));
    // A long note, looked through without its text decoded whole; the word at its very end.
    f->dir.write(testsupport::noteFile(12), testsupport::noteHeader({}) + QByteArray(400 * 1024, 'x') + "\r\nCREME");
    ui::BarWindow *bar = f->startBar();
    bar->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(bar));
    QTest::keyClick(bar, Qt::Key_F, Qt::ControlModifier);
    ui::FindPopup *popup = bar->findPopup();
    QVERIFY(popup && popup->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), field(popup));
    type(field(popup), QStringLiteral("CRÈME"));
    QCOMPARE(found(popup), QStringLiteral("In notes 2, 5, 12"));
    QList<int> marked;
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        if (bar->isFoundMarked(slot))
            marked << slot + 1;
        auto *mark = f->noteButton(slot)->findChild<QWidget *>(QStringLiteral("foundMark"));
        QCOMPARE(mark && mark->isVisible(), bar->isFoundMarked(slot));
    }
    QCOMPARE(marked, (QList<int>{2, 5, 12}));
    QVERIFY(f->noteButton(4)->accessibleName().endsWith(QStringLiteral(", holds the word you look for")));
    QVERIFY(!f->noteButton(6)->accessibleName().contains(QStringLiteral("word")));

    // Enter opens each in turn; the keyboard stays in the field, and an open one stays open.
    for (int number : {2, 5, 12, 2}) {
        key(Qt::Key_Return);
        QVERIFY2(bar->isNoteOpen(number - 1), qPrintable(QString::number(number)));
        QCOMPARE(found(popup), QStringLiteral("Note %1 opened").arg(number));
        QVERIFY(popup->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), field(popup));
    }
    QVERIFY(bar->isNoteOpen(4) && bar->isNoteOpen(11));
    key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(found(popup), QStringLiteral("Note 12 opened"));

    key(Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    for (int slot = 0; slot < core::NoteCount; ++slot)
        QVERIFY(!bar->isFoundMarked(slot));
    QVERIFY(!f->noteButton(4)->accessibleName().contains(QStringLiteral("word")));
}

// The typing of an open note counts, not only what its file holds.
void TestFind::barMarksFollowTyping()
{
    f->dir.write(testsupport::noteFile(3), testsupport::noteHeader({}) + QByteArray("the plumber"));
    ui::BarWindow *bar = f->startBar();
    ui::NoteWindow *third = f->openNote(2);
    ui::NoteWindow *ninth = f->openNote(8);
    typeOver(testsupport::textOf(third), QStringLiteral("nothing now"));
    typeOver(testsupport::textOf(ninth), QStringLiteral("call\nthe PLUMBER"));
    bar->openFind(QStringLiteral("plumber"));
    QTRY_COMPARE(QApplication::focusWidget(), field(bar->findPopup()));
    QVERIFY(!bar->isFoundMarked(2));
    QVERIFY(bar->isFoundMarked(8));
    QCOMPARE(found(bar->findPopup()), QStringLiteral("In note 9"));
    // Typed while the field is open, then Enter: the note it is in now.
    typeOver(testsupport::textOf(third), QStringLiteral("a plumber again"));
    key(Qt::Key_Return);
    QVERIFY(bar->isFoundMarked(2));
    QCOMPARE(found(bar->findPopup()), QStringLiteral("Note 3 opened"));
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
