// The notification-area icon's menu: the bar brought forward, the archive window opened, and the
// program ended as by the bar's close button, in normal and auto-hide mode; in the user's language.
#include "core/notes/NoteSlots.h"
#include "desktop/TrayIcon.h"
#include "desktop/Translations.h"
#include "support/BarFixture.h"
#include "ui/ArchiveWindow.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QTranslator>

namespace {
// The menu is a window of its own, as Qt wants a tray icon's menu.
QMenu *trayMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->objectName() == QLatin1String("trayMenu"))
            return menu;
    return nullptr;
}

QAction *entry(const char *name)
{
    QMenu *menu = trayMenu();
    return menu ? menu->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

QStringList entryTexts()
{
    QStringList texts;
    if (QMenu *menu = trayMenu())
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
    return texts;
}
} // namespace

class TestTrayMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesInEachLanguage_data();
    void entriesInEachLanguage();
    void showBringsBarBack_data();
    void showBringsBarBack();
    void archiveOpensOnce();
    void notesGoAwayAndComeBackAsTheyWere();
    void aNoteAwayComesBackByItsNumber();
    void theFirstFreeSlot();
    void quitSavesOpenNotes(); // last: the bar's end asks the application to quit

private:
    std::unique_ptr<testsupport::BarFixture> f;
};

void TestTrayMenu::init()
{
    desktop::setTrayAvailableHook([] { return true; });
    f = std::make_unique<testsupport::BarFixture>();
}

void TestTrayMenu::cleanup()
{
    f.reset();
    desktop::setTrayAvailableHook(nullptr);
}

void TestTrayMenu::entriesInEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English") << QString() << QStringList{"Show Memovane", "Notes from the Past", "Hide All Notes", "Quit"};
    QTest::newRow("German") << "de"
                            << QStringList{"Memovane anzeigen", "Notizen von früher", "Alle Notizen ausblenden", "Beenden"};
    QTest::newRow("French") << "fr"
                            << QStringList{"Afficher Memovane", "Notes du passé", "Masquer toutes les notes", "Quitter"};
}

void TestTrayMenu::entriesInEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QTranslator translator;
    if (!language.isEmpty()) {
        QVERIFY(desktop::loadTranslation(translator, language));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    {
        desktop::TrayIcon icon(QIcon(), QStringLiteral("Memovane"));
        QCOMPARE(entryTexts(), texts);
        // The archive's entry is the archive window's own title.
        QCOMPARE(entry("archiveAction")->text(), QCoreApplication::translate("ui::ArchiveWindow", "Notes from the Past"));
        QCOMPARE(icon.findChild<QSystemTrayIcon *>()->contextMenu(), trayMenu());
    }
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(!trayMenu()); // the menu goes with its icon
}

void TestTrayMenu::showBringsBarBack_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::newRow("auto-hide, hidden behind the icon") << true;
    QTest::newRow("normal, minimised") << false;
}

void TestTrayMenu::showBringsBarBack()
{
    QFETCH(bool, autoHide);
    ui::BarWindow *bar = f->startBar({autoHide, 20000});
    if (autoHide)
        QVERIFY(!bar->isVisible());
    else
        bar->setWindowState(Qt::WindowMinimized);
    entry("showBarAction")->trigger();
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->isMinimized());
}

void TestTrayMenu::archiveOpensOnce()
{
    ui::BarWindow *bar = f->startBar({true, 20000});
    QVERIFY(!bar->archiveWindow());
    entry("archiveAction")->trigger();
    QPointer<ui::ArchiveWindow> archive = bar->archiveWindow();
    QVERIFY(archive && archive->isVisible());
    QCOMPARE(archive->windowTitle(), QStringLiteral("Notes from the Past"));
    // Unlike the bar's archive button, the entry never closes the window.
    entry("archiveAction")->trigger();
    QCOMPARE(bar->archiveWindow(), archive.data());
    QVERIFY(archive->isVisible());
}

// Every open note out of sight and back: its unsaved typing, colour, size and place as they were,
// nothing written meanwhile, and the entry names the way back while they are away.
void TestTrayMenu::notesGoAwayAndComeBackAsTheyWere()
{
    f->dir.write(QStringLiteral("Memovane 2.txt"), "5\r\n2\r\n1\r\n3000\r\n2400\r\nsaved text");
    ui::BarWindow *bar = f->startBar({false, 4000});
    ui::NoteWindow *two = bar->noteWindow(1);
    QVERIFY(two && two->isVisible());
    two->setText(QStringLiteral("typed, not saved"));
    ui::NoteWindow *five = f->openNote(4);
    five->move(five->pos() + QPoint(40, 30));
    const QRect twoAt = two->geometry(), fiveAt = five->geometry();
    const QColor colour = two->palette().color(QPalette::Window);
    const QByteArray file = f->dir.read(QStringLiteral("Memovane 2.txt"));

    entry("notesAction")->trigger();
    QVERIFY(!two->isVisible() && !five->isVisible());
    QVERIFY(bar->isNoteOpen(1) && bar->isNoteOpen(4) && bar->isNoteHidden(1));
    QCOMPARE(entry("notesAction")->text(), QStringLiteral("Show All Notes"));
    // A screen reader reads each number as put away (and is told once that they all are).
    QCOMPARE(f->noteButton(1)->accessibleName(),
             QStringLiteral("Note 2, saved, yellow importance, open, unsaved changes, put away"));
    QCOMPARE(f->noteButton(4)->accessibleName(), QStringLiteral("Note 5, empty, open, put away"));
    // A note opened meanwhile shows by itself; the others stay away.
    ui::NoteWindow *seven = f->openNote(6);
    QVERIFY(seven->isVisible() && !two->isVisible());

    entry("notesAction")->trigger();
    QVERIFY(two->isVisible() && five->isVisible() && seven->isVisible());
    QCOMPARE(bar->noteWindow(1), two);
    QCOMPARE(two->geometry(), twoAt);
    QCOMPARE(five->geometry(), fiveAt);
    QCOMPARE(two->palette().color(QPalette::Window), colour);
    QCOMPARE(f->noteButton(1)->accessibleName(), QStringLiteral("Note 2, saved, yellow importance, open, unsaved changes"));
    QCOMPARE(two->text(), QStringLiteral("typed, not saved"));
    QVERIFY(two->holdsUnsavedChange());
    QCOMPARE(f->dir.read(QStringLiteral("Memovane 2.txt")), file);
    QCOMPARE(entry("notesAction")->text(), QStringLiteral("Hide All Notes"));
}

// A click on the number of a note put away brings it back: never a close of a note not in sight,
// which would send its typing to the archive.
void TestTrayMenu::aNoteAwayComesBackByItsNumber()
{
    ui::BarWindow *bar = f->startBar({false, 4000});
    ui::NoteWindow *three = f->openNote(2);
    three->setText(QStringLiteral("typed"));
    bar->hideNotes();
    QVERIFY(!three->isVisible());
    f->noteButton(2)->click();
    QCOMPARE(bar->noteWindow(2), three);
    QVERIFY(three->isVisible());
    QVERIFY(!bar->isNoteHidden(2));
    QCOMPARE(three->text(), QStringLiteral("typed"));
    QVERIFY(!f->dir.exists(QStringLiteral("Memovane Archive.txt")));
    // As the only one away, it was the last: the way back is no more.
    QCOMPARE(entry("notesAction")->text(), QStringLiteral("Hide All Notes"));
    // The keyboard brings it back with itself in it.
    bar->hideNotes();
    bar->openWithKeyboard(2);
    QVERIFY(three->isVisible());
    QTRY_VERIFY(three->isActiveWindow());
}

// A new note goes to the first slot that holds no note, is not open and is not an unreadable file.
void TestTrayMenu::theFirstFreeSlot()
{
    f->dir.write(QStringLiteral("Memovane 1.txt"), "0\r\n0\r\n0\r\n0\r\n0\r\none");
    QVERIFY(QDir(f->dir.path()).mkdir(QStringLiteral("Memovane 3.txt"))); // cannot be read
    ui::BarWindow *bar = f->startBar({false, 4000});
    f->openNote(1);
    QCOMPARE(bar->firstFreeSlot(), std::optional<int>(3));
    bar->openNew(3, QStringLiteral("from the command line"));
    QCOMPARE(bar->noteWindow(3)->text(), QStringLiteral("from the command line"));
    QVERIFY(bar->noteWindow(3)->holdsUnsavedChange());
    QCOMPARE(bar->firstFreeSlot(), std::optional<int>(4));
    for (int slot = 4; slot < core::NoteCount; ++slot)
        bar->openNew(slot, QString());
    QCOMPARE(bar->firstFreeSlot(), std::nullopt);
}

void TestTrayMenu::quitSavesOpenNotes()
{
    ui::BarWindow *bar = f->startBar({true, 20000});
    QVERIFY(!bar->isVisible());
    bar->toggleNote(2);
    ui::NoteWindow *note = bar->noteWindow(2);
    QVERIFY(note);
    note->setText(QStringLiteral("typed, never saved"));
    entry("quitAction")->trigger();
    // Queued, as the menu that delivers the choice goes with the end.
    QTRY_VERIFY(!trayMenu());
    QVERIFY(f->dir.read(QStringLiteral("Memovane 3.txt")).endsWith("\r\ntyped, never saved"));
    QVERIFY(f->dir.exists(QStringLiteral("Memovane Options.txt")));
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
