// What assistive technology is told about the windows: Qt's accessibility tree of the bar, a note
// with each of its pop-ups, the archive and the splash, in English and in the translations.
#include "core/archive/ArchiveFile.h"
#include "core/due/DueTimes.h"
#include "core/sync/FolderWatcher.h"
#include "core/notes/NoteFile.h"
#include "desktop/Translations.h"
#include "support/BarFixture.h"
#include "ui/ArchiveWindow.h"
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "ui/Palette.h"
#include "ui/SplashScreen.h"
#include "ui/widgets/LedIndicator.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <utility>

using testsupport::child;

namespace {

struct Node {
    QString objectName;
    QAccessible::Role role;
    QString name;
    QString description;
    QString toolTip;
};

// Every visible widget below the window, as the accessibility tree gives it.
void walk(QAccessibleInterface *iface, QList<Node> &found, int depth = 0)
{
    QVERIFY(depth < 20);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *c = iface->child(i);
        QVERIFY(c && c->isValid());
        auto *w = qobject_cast<QWidget *>(c->object());
        if (w && w->isVisible() && !c->state().invisible)
            found.append({w->objectName(), c->role(), c->text(QAccessible::Name), c->text(QAccessible::Description),
                          w->toolTip()});
        walk(c, found, depth + 1);
    }
}

QList<Node> tree(QWidget *window)
{
    QList<Node> found;
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        qFatal("no accessible interface for %s", qPrintable(window->objectName()));
    walk(root, found);
    return found;
}

// A control the user can read or press needs a name; where it has a tip, the tip describes it,
// but for the bar's lights, described by what their slot holds. A label that shows nothing (the
// splash's empty top line) is nothing to read.
void checkNamed(const QList<Node> &nodes, QWidget *window)
{
    static const QList<QAccessible::Role> named{QAccessible::PushButton, QAccessible::StaticText,
                                                QAccessible::EditableText, QAccessible::Graphic};
    for (const Node &n : nodes) {
        const QString where = window->objectName() + QLatin1Char('/') + n.objectName;
        if (n.role == QAccessible::StaticText) {
            auto *label = window->findChild<QLabel *>(n.objectName);
            if (label && label->text().isEmpty() && label->pixmap().isNull() && n.name.isEmpty())
                continue;
        }
        if (named.contains(n.role) || !n.toolTip.isEmpty())
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(where + QStringLiteral(" has no accessible name")));
        if (!n.toolTip.isEmpty() && !n.objectName.startsWith(QLatin1String("led")))
            QVERIFY2(n.description == n.toolTip,
                     qPrintable(where + QStringLiteral(": description '%1', tip '%2'").arg(n.description, n.toolTip)));
    }
}

Node find(const QList<Node> &nodes, const QString &objectName)
{
    for (const Node &n : nodes)
        if (n.objectName == objectName)
            return n;
    qFatal("%s is not in the accessibility tree", qPrintable(objectName));
}

int count(const QList<Node> &nodes, QAccessible::Role role)
{
    return int(std::count_if(nodes.begin(), nodes.end(), [role](const Node &n) { return n.role == role; }));
}

void click(QWidget *window, const char *name)
{
    QTest::mouseClick(child<QPushButton>(window, QLatin1String(name)), Qt::LeftButton);
}

QString nameOf(QObject *control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

QString descriptionOf(QObject *control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}

// What a screen reader is given to speak: the names of the notices as they are shown. (The bridge
// turns a shown notice into the event Orca speaks; here there is no bridge.)
class SpokenNotices : public QObject {
public:
    SpokenNotices() { qApp->installEventFilter(this); }
    // Waits for the next notices (shown a moment after a change) and takes them; a short wait
    // for none.
    QStringList take(int expected)
    {
        if (expected > 0)
            (void)QTest::qWaitFor([this, expected] { return m_spoken.size() >= expected; }, 3000); // the caller compares
        else
            QTest::qWait(700);
        return std::exchange(m_spoken, {});
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
            if (iface && iface->role() == QAccessible::Notification)
                m_spoken << iface->text(QAccessible::Name);
        }
        return false;
    }

private:
    QStringList m_spoken;
};

QByteArray noteBytes(int number, int importance, const QString &text)
{
    core::NoteRecord r = core::NoteRecord::defaultFor(number - 1);
    r.importance = static_cast<qint16>(importance);
    return core::formatNoteFile(r, text);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsAreNamed_data();
    void windowsAreNamed();
    void captionsFit_data();
    void captionsFit();
    void slotsSayWhatTheyHold_data();
    void slotsSayWhatTheyHold();
    void changesAreAnnounced();
    void changesAreSpoken();
    void quickWalkIsSpokenOnce();
    void dueNoteIsSpoken();
    void windowsAreFrames();
    void choicesTellTheNotes_data();
    void choicesTellTheNotes();
    void lightsCarryMarks_data();
    void lightsCarryMarks();
    void noteNumberReadable_data();
    void noteNumberReadable();
    void cleanup();
};

void TestAccessibility::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestAccessibility::windowsAreNamed_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("noteButton");   // the bar's third button
    QTest::addColumn<QString>("ledName");      // and its light
    QTest::addColumn<QString>("textBox");      // note 3's text box
    QTest::addColumn<QString>("colorTip");     // note 3's colour button
    QTest::addColumn<QString>("orange");       // the second colour of the pop-up
    QTest::addColumn<QString>("smallCaption"); // the size pop-up's first caption
    QTest::addColumn<QString>("smallName");
    QTest::addColumn<QString>("confirmDelete");
    QTest::addColumn<QString>("emptyTip"); // the archive's and its "All" button's
    QTest::addColumn<QString>("archiveTitle");
    QTest::addColumn<QString>("emptyAll"); // the "All" button's own name
    QTest::addColumn<QString>("slotChoice"); // the first number offered for a recovery
    QTest::newRow("English") << QByteArray("C.UTF-8") << "" << "Note 3, empty" << "Note 3 light, empty" << "Note 3"
                             << "Select the background color of this note" << "Orange" << "S" << "Small" << "Delete?"
                             << "Empty the deleted note archive" << "Notes from the Past" << "Empty the whole archive"
                             << "Note 1";
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "de" << "Notiz 3, leer" << "Anzeige für Notiz 3, leer"
                            << "Notiz 3"
                            << "Hintergrundfarbe dieser Notiz wählen" << "Orange" << "K" << "Klein" << "Löschen?"
                            << "Archiv der gelöschten Notizen leeren" << "Notizen von früher" << "Das ganze Archiv leeren"
                            << "Notiz 1";
    QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << "fr" << "Note 3, vide" << "Voyant de la note 3, vide"
                            << "Note 3"
                            << "Choisir la couleur de fond de cette note" << "Orange" << "P" << "Petite"
                            << QStringLiteral("Effacer\u00a0?") << QStringLiteral("Vider l’archive des notes supprimées")
                            << QStringLiteral("Notes du passé") << QStringLiteral("Vider toute l’archive") << "Note 1";
}

// The translation is installed as the program installs it, from the locale's environment; the
// windows made afterwards name their controls in that language.
void TestAccessibility::windowsAreNamed()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, language);
    QFETCH(QString, noteButton);
    QFETCH(QString, ledName);
    QFETCH(QString, textBox);
    QFETCH(QString, colorTip);
    QFETCH(QString, orange);
    QFETCH(QString, smallCaption);
    QFETCH(QString, smallName);
    QFETCH(QString, confirmDelete);
    QFETCH(QString, emptyTip);
    QFETCH(QString, archiveTitle);
    QFETCH(QString, emptyAll);
    QFETCH(QString, slotChoice);
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", lang);
    QCOMPARE(desktop::installTranslations(*qApp), language);

    testsupport::BarFixture f;
    f.dir.write(QStringLiteral("Memovane Archive.txt"),
                core::formatRecord(QStringLiteral("1/2/26 at 10:00:00"), core::NoteRecord{}, QStringLiteral("old text")));
    f.startBar();

    const QList<Node> bar = tree(f.bar.get());
    checkNamed(bar, f.bar.get());
    QCOMPARE(count(bar, QAccessible::PushButton), 21); // 20 notes and the archive
    QCOMPARE(find(bar, QStringLiteral("noteButton3")).name, noteButton);
    QCOMPARE(find(bar, QStringLiteral("led3")).name, ledName);
    QVERIFY(!find(bar, QStringLiteral("led3")).description.isEmpty());

    ui::NoteWindow *note = f.openNote(2);
    note->setText(QStringLiteral("something to save"));
    QCOMPARE(QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name), textBox);
    const QList<Node> closed = tree(note);
    checkNamed(closed, note);
    const Node text = find(closed, QStringLiteral("text"));
    QCOMPARE(text.role, QAccessible::EditableText);
    QCOMPARE(text.name, textBox);
    QCOMPARE(find(closed, QStringLiteral("colorButton")).toolTip, colorTip);
    QCOMPARE(find(closed, QStringLiteral("colorButton")).description, colorTip);

    click(note, "colorButton");
    const QList<Node> colors = tree(note);
    checkNamed(colors, note);
    QCOMPARE(find(colors, QStringLiteral("colorChoice1")).name, orange);
    QCOMPARE(find(colors, QStringLiteral("colorChoice1")).description, colorTip);

    click(note, "sizeButton");
    const QList<Node> sizes = tree(note);
    checkNamed(sizes, note);
    QCOMPARE(child<QPushButton>(note, QStringLiteral("sizeChoice0"))->text(), smallCaption);
    QCOMPARE(find(sizes, QStringLiteral("sizeChoice0")).name, smallName);

    click(note, "deleteButton");
    const QList<Node> deleting = tree(note);
    checkNamed(deleting, note);
    QCOMPARE(find(deleting, QStringLiteral("confirmDeleteButton")).name, confirmDelete);

    click(note, "saveButton");
    const QList<Node> saving = tree(note);
    checkNamed(saving, note);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!find(saving, QStringLiteral("importanceChoice%1").arg(i)).name.isEmpty());
    QVERIFY(!find(saving, QStringLiteral("emailButton")).description.isEmpty());

    ui::ArchiveWindow *archive = f.openArchive();
    QCOMPARE(archive->windowTitle(), archiveTitle);
    QCOMPARE(QAccessible::queryAccessibleInterface(archive)->text(QAccessible::Name), archiveTitle);
    const QList<Node> records = tree(archive);
    checkNamed(records, archive);
    QCOMPARE(find(records, QStringLiteral("emptyButton")).description, emptyTip);
    QCOMPARE(find(records, QStringLiteral("text")).role, QAccessible::EditableText);
    click(archive, "emptyButton");
    const QList<Node> emptying = tree(archive);
    checkNamed(emptying, archive);
    QCOMPARE(find(emptying, QStringLiteral("confirmEmptyButton")).description, emptyTip);
    QCOMPARE(find(emptying, QStringLiteral("confirmEmptyButton")).name, emptyAll);
    click(archive, "recoverButton");
    const QList<Node> recovering = tree(archive);
    checkNamed(recovering, archive);
    QCOMPARE(find(recovering, QStringLiteral("slotChoice1")).name, slotChoice);
    QVERIFY(find(recovering, QStringLiteral("deletedOnLabel")).name.endsWith(QLatin1String("1/2/26 at 10:00:00")));

    QPointer<ui::SplashScreen> splash = new ui::SplashScreen;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QList<Node> shown = tree(splash);
    checkNamed(shown, splash);
    QVERIFY(!find(shown, QStringLiteral("logo")).name.isEmpty());
    QCOMPARE(find(shown, QStringLiteral("productNameLabel")).name, QStringLiteral("Memovane"));
    delete splash;
}

void TestAccessibility::captionsFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "";
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

// The designed sizes stay as they are in every language: a translated caption must fit them.
void TestAccessibility::captionsFit()
{
    QFETCH(QString, language);
    auto *translator = new QTranslator(qApp);
    if (!language.isEmpty()) {
        QVERIFY(desktop::loadTranslation(*translator, language));
        QVERIFY(QCoreApplication::installTranslator(translator));
    }
    const auto fits = [](QWidget *w, const QString &text, int margin) {
        const int needed = w->fontMetrics().horizontalAdvance(text) + margin;
        QVERIFY2(needed <= w->width(), qPrintable(QStringLiteral("'%1' needs %2 px, %3 has %4")
                                                      .arg(text).arg(needed).arg(w->objectName()).arg(w->width())));
    };
    testsupport::BarFixture f;
    f.startBar();
    ui::NoteWindow *note = f.openNote(0);
    QTest::mouseClick(child<QPushButton>(note, QStringLiteral("sizeButton")), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        auto *b = child<QPushButton>(note, QStringLiteral("sizeChoice%1").arg(i));
        fits(b, b->text(), 4);
    }
    auto *confirm = child<QPushButton>(note, QStringLiteral("confirmDeleteButton"));
    fits(confirm, confirm->text(), 4);

    ui::ArchiveWindow *archive = f.openArchive();
    auto *all = child<QPushButton>(archive, QStringLiteral("confirmEmptyButton"));
    fits(all, all->text(), 4);
    auto *deletedOn = child<QLabel>(archive, QStringLiteral("deletedOnLabel"));
    fits(deletedOn, deletedOn->text(), 0); // no archive: the notice that there is none
    // A long deletion line as the language's own locale writes it.
    const QLocale locale(language.isEmpty() ? QStringLiteral("en_US") : language);
    const QString line = core::deletionLine(QDateTime(QDate(2026, 12, 31), QTime(22, 59, 59)), locale);
    fits(deletedOn, ui::ArchiveWindow::tr("This note was deleted on %1").arg(line), 0);

    // The splash's lines that take their text's width stay inside its frame (sized once it is
    // on its way to the screen).
    ui::SplashScreen splash;
    splash.showCentred();
    auto *frame = child<QWidget>(&splash, QStringLiteral("frame"));
    for (const char *name : {"taglineLabel", "productNameLabel", "platformLabel", "versionLabel"}) {
        auto *l = child<QLabel>(&splash, QLatin1String(name));
        QVERIFY2(frame->contentsRect().contains(l->geometry()), name);
        fits(l, l->text(), 0);
    }
    for (const char *name : {"noticeLabel", "makerLabel", "warningLabel", "editionLabel"}) {
        auto *l = child<QLabel>(&splash, QLatin1String(name)); // one line each at the designed height
        fits(l, l->text(), 0);
    }
}

void TestAccessibility::slotsSayWhatTheyHold_data()
{
    QTest::addColumn<QString>("file"); // note 2's file: an importance, "folder", or none
    QTest::addColumn<QString>("holds");
    QTest::newRow("none") << "" << "empty";
    QTest::newRow("green") << "0" << "saved, green importance";
    QTest::newRow("red, open by itself") << "2" << "saved, red importance, open";
    QTest::newRow("blue") << "3" << "saved, blue importance";
    QTest::newRow("unreadable") << "folder" << "its file cannot be read";
}

void TestAccessibility::slotsSayWhatTheyHold()
{
    QFETCH(QString, file);
    QFETCH(QString, holds);
    testsupport::BarFixture f;
    if (file == QLatin1String("folder"))
        QVERIFY(QDir(f.dir.path()).mkdir(testsupport::noteFile(2)));
    else if (!file.isEmpty())
        f.dir.write(testsupport::noteFile(2), noteBytes(2, file.toInt(), QStringLiteral("text")));
    f.startBar();
    QCOMPARE(nameOf(f.noteButton(1)), QStringLiteral("Note 2, ") + holds);
    auto *led = child<ui::LedIndicator>(f.bar.get(), QStringLiteral("led2"));
    QCOMPARE(nameOf(led), QStringLiteral("Note 2 light, ") + holds);
    QCOMPARE(descriptionOf(led), QStringLiteral("Note 2, ") + holds);
    // The tip stays the designed one.
    QCOMPARE(f.noteButton(1)->toolTip(), QStringLiteral("Open or close notes"));
    QCOMPARE(nameOf(f.noteButton(0)), QStringLiteral("Note 1, empty"));
}

// A save, a delete, a recovery and a change made on another machine each rename the button. (That
// the change is announced is seen over the desktop's accessibility bus, tests/e2e/screen_reader.sh:
// without a listener Qt sends no accessibility events at all.)
void TestAccessibility::changesAreAnnounced()
{
    testsupport::BarFixture f;
    core::FolderWatcher watcher(f.noteSlots.folder());
    f.noteSlots.setWatcher(&watcher);
    f.startBar();
    QPushButton *button = f.noteButton(1);
    const auto expect = [button](const QString &holds) {
        QTRY_COMPARE(nameOf(button), QStringLiteral("Note 2, ") + holds);
    };

    ui::NoteWindow *note = f.openNote(1);
    expect(QStringLiteral("empty, open"));
    note->setText(QStringLiteral("written"));
    click(note, "saveButton");
    click(note, "importanceChoice3");
    expect(QStringLiteral("saved, blue importance"));

    note = f.openNote(1);
    click(note, "deleteButton");
    click(note, "confirmDeleteButton");
    expect(QStringLiteral("empty"));

    ui::ArchiveWindow *archive = f.openArchive();
    click(archive, "recoverButton");
    click(archive, "slotChoice2");
    expect(QStringLiteral("saved, blue importance"));

    f.dir.write(testsupport::noteFile(2), noteBytes(2, 2, QStringLiteral("from elsewhere")));
    expect(QStringLiteral("saved, red importance"));
}

// Qt's bridge sends a renamed button without its new name, which Orca cannot speak: each change is
// also shown as a notice, which it speaks (tests/e2e/orca.sh hears them). A note that only opens is
// not told: its window is read as it takes the keyboard.
void TestAccessibility::changesAreSpoken()
{
    testsupport::BarFixture f;
    f.dir.write(QStringLiteral("Memovane Archive.txt"),
                core::formatRecord(QStringLiteral("1/2/26 at 10:00:00"), core::NoteRecord{}, QStringLiteral("old")));
    core::FolderWatcher watcher(f.noteSlots.folder());
    f.noteSlots.setWatcher(&watcher);
    f.startBar();
    SpokenNotices spoken;

    ui::NoteWindow *note = f.openNote(1);
    QCOMPARE(spoken.take(0), QStringList());
    note->setText(QStringLiteral("written"));
    click(note, "saveButton");
    click(note, "importanceChoice3");
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Note 2, saved, blue importance")});

    f.openNote(1);
    spoken.take(0);
    f.bar->toggleNote(1);
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Note 2, saved, blue importance")});

    note = f.openNote(1);
    click(note, "deleteButton");
    click(note, "confirmDeleteButton");
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Note 2, empty")});

    ui::ArchiveWindow *archive = f.openArchive();
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Deleted note 1: This note was deleted on ") +
                                         child<QLabel>(archive, QStringLiteral("deletedOnLabel"))->text().section(
                                             QStringLiteral(" on "), 1)});
    click(archive, "olderButton");
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Deleted note 2: This note was deleted on 1/2/26 at 10:00:00")});
    click(archive, "newerButton");
    QVERIFY(spoken.take(1).value(0).startsWith(QLatin1String("Deleted note 1: ")));
    click(archive, "recoverButton");
    click(archive, "slotChoice3");
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Note 3, saved, blue importance")});

    f.dir.write(testsupport::noteFile(3), noteBytes(3, 2, QStringLiteral("from elsewhere")));
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Changed outside Memovane: Note 3, saved, red importance")});
    // The text alone changed: the name stays, the change is told all the same; with Syncthing's
    // mark in the folder it came from another machine.
    QVERIFY(QDir().mkpath(f.dir.file(QStringLiteral(".stfolder"))));
    f.dir.write(testsupport::noteFile(3), noteBytes(3, 2, QStringLiteral("and again")));
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Changed on another machine: Note 3, saved, red importance")});

    archive = f.openArchive();
    spoken.take(1);
    click(archive, "emptyButton");
    click(archive, "confirmEmptyButton");
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("There is no record of any deleted notes")});
    f.openArchive();
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("There is no record of any deleted notes")});
}

// Read as application windows: a filler is what a screen reader passes over.
void TestAccessibility::windowsAreFrames()
{
    testsupport::BarFixture f;
    f.startBar();
    const auto role = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->role(); };
    QCOMPARE(role(f.bar.get()), QAccessible::Window);
    QCOMPARE(role(f.openNote(0)), QAccessible::Window);
    QCOMPARE(role(f.openArchive()), QAccessible::Window);
}

void TestAccessibility::choicesTellTheNotes_data()
{
    QTest::addColumn<int>("color"); // in note 1's file
    QTest::addColumn<int>("size");
    QTest::newRow("yellow, small") << 0 << 0;
    QTest::newRow("white, large") << 7 << 2;
    QTest::newRow("beyond the choices (an edited file)") << 12 << 5;
}

// The colour and size columns tell a screen reader which choice is the note's, as checked, and
// draw it as the others; a choice made is the checked one the next time.
void TestAccessibility::choicesTellTheNotes()
{
    QFETCH(int, color);
    QFETCH(int, size);
    testsupport::BarFixture f;
    core::NoteRecord r = core::NoteRecord::defaultFor(0);
    r.color = static_cast<qint16>(color);
    r.size = static_cast<qint16>(size);
    f.dir.write(testsupport::noteFile(1), core::formatNoteFile(r, QStringLiteral("text")));
    f.startBar();
    ui::NoteWindow *note = f.openNote(0);
    const auto checked = [note](const QString &column, int count) {
        QList<int> found;
        for (int i = 0; i < count; ++i) {
            auto *choice = child<QPushButton>(note, column + QString::number(i));
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(choice);
            if (!choice->isVisible())
                qFatal("%s%d is not shown", qPrintable(column), i);
            if (iface->state().checked)
                found << i;
            if (!iface->state().checkable)
                qFatal("%s%d cannot be checked", qPrintable(column), i);
        }
        return found;
    };
    const auto only = [](int i, int count) { return i >= 0 && i < count ? QList<int>{i} : QList<int>{}; };

    click(note, "colorButton");
    QCOMPARE(checked(QStringLiteral("colorChoice"), 8), only(color, 8));
    click(note, "colorChoice3");
    click(note, "colorButton");
    QCOMPARE(checked(QStringLiteral("colorChoice"), 8), QList<int>{3});

    click(note, "sizeButton");
    QCOMPARE(checked(QStringLiteral("sizeChoice"), 3), only(size, 3));
    auto *medium = child<QPushButton>(note, QStringLiteral("sizeChoice1"));
    medium->setChecked(true);
    const QImage checkedLook = medium->grab().toImage();
    medium->setChecked(false);
    QCOMPARE(checkedLook, medium->grab().toImage());
    click(note, "sizeChoice1");
    click(note, "sizeButton");
    QCOMPARE(checked(QStringLiteral("sizeChoice"), 3), QList<int>{1});
}

void TestAccessibility::lightsCarryMarks_data()
{
    QTest::addColumn<int>("importance");
    QTest::addColumn<int>("dots");
    QTest::newRow("green") << 0 << 0;
    QTest::newRow("yellow") << 1 << 1;
    QTest::newRow("red") << 2 << 2;
    QTest::newRow("blue") << 3 << 0;
}

// Yellow and red, the notes that open by themselves, are told apart from the others, and from
// each other, without their colour: by dots drawn darker than the light.
void TestAccessibility::lightsCarryMarks()
{
    QFETCH(int, importance);
    QFETCH(int, dots);
    testsupport::BarFixture f;
    f.dir.write(testsupport::noteFile(1), noteBytes(1, importance, QStringLiteral("text")));
    f.startBar();
    auto *led = child<ui::LedIndicator>(f.bar.get(), QStringLiteral("led1"));
    QCOMPARE(led->dots(), dots);
    const QImage shown = led->grab().toImage();
    const QColor colour = ui::palette::importanceColor(importance);
    // Dark runs along the middle row, one per dot.
    int runs = 0;
    bool inRun = false;
    const int y = shown.height() / 2;
    for (int x = 0; x < shown.width(); ++x) {
        const bool dark = shown.pixelColor(x, y).value() < colour.value() - 20;
        runs += dark && !inRun;
        inRun = dark;
    }
    QCOMPARE(runs, dots);
    // The corners keep the colour: the light still reads as its colour.
    QCOMPARE(shown.pixelColor(0, 0), colour);
}

void TestAccessibility::noteNumberReadable_data()
{
    QTest::addColumn<int>("color");
    for (int c = 0; c < ui::palette::NoteColorCount; ++c)
        QTest::newRow(qPrintable(QStringLiteral("colour %1").arg(c))) << c;
}

// The number stands out from the top row by at least 4.5 : 1 whatever the note's colour, and is
// told to assistive technology.
void TestAccessibility::noteNumberReadable()
{
    QFETCH(int, color);
    testsupport::BarFixture f;
    core::NoteRecord r = core::NoteRecord::defaultFor(6);
    r.color = static_cast<qint16>(color);
    f.dir.write(testsupport::noteFile(7), core::formatNoteFile(r, QStringLiteral("text")));
    f.startBar();
    ui::NoteWindow *note = f.openNote(6);
    auto *label = child<QLabel>(note, QStringLiteral("numberLabel"));
    QCOMPARE(nameOf(label), QStringLiteral("7"));
    QCOMPARE(label->toolTip(), QStringLiteral("Click and hold to move this note"));
    QVERIFY(note->testAttribute(Qt::WA_AlwaysShowToolTips));

    const QImage row = note->grab().toImage();
    const QRect at = label->geometry();
    const QColor behind = row.pixelColor(at.right() - 1, at.top() + 2); // right of the digit
    const QColor number = label->palette().color(QPalette::WindowText);
    QVERIFY2(ui::palette::contrastRatio(number, behind) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(number.name(), behind.name()).arg(ui::palette::contrastRatio(number, behind))));
    // The darkest pixel of the digit is the number's colour: it is drawn as it is set.
    int darkest = 255;
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x)
            darkest = std::min(darkest, qGray(row.pixel(x, y)));
    QVERIFY2(darkest <= qGray(number.rgb()) + 8, qPrintable(QString::number(darkest)));
}

void TestAccessibility::cleanup()
{
    qDeleteAll(qApp->findChildren<QTranslator *>()); // each removes itself
}

// Stepping through the archive faster than a notice is shown tells the record stepped to, once:
// the records passed on the way are not queued up, neither for the reader nor in memory.
void TestAccessibility::quickWalkIsSpokenOnce()
{
    testsupport::BarFixture f;
    QByteArray archiveText;
    for (int i = 0; i < 40; ++i)
        archiveText += core::formatRecord(QStringLiteral("1/2/26 at 10:00:%1").arg(i, 2, 10, QLatin1Char('0')),
                                          core::NoteRecord{}, QStringLiteral("old %1").arg(i));
    f.dir.write(QStringLiteral("Memovane Archive.txt"), archiveText);
    f.startBar();
    SpokenNotices spoken;
    ui::ArchiveWindow *archive = f.openArchive();
    for (int i = 0; i < 39; ++i)
        click(archive, "olderButton");
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Deleted note 40: This note was deleted on 1/2/26 at 10:00:39")});
    QCOMPARE(spoken.take(0), QStringList());
    QVERIFY(archive->findChildren<QTimer *>().size() <= 4);
}

// A note that comes forward at its time takes no keyboard, so its window is not read by itself:
// the screen reader is told that it is due, and the number says so until the note is looked at.
void TestAccessibility::dueNoteIsSpoken()
{
    testsupport::BarFixture f;
    f.dir.write(testsupport::noteFile(3), noteBytes(3, 0, QStringLiteral("three")));
    f.dir.write(QStringLiteral("Memovane Due.txt"), "3 2027-01-04T08:30:00Z 2027-01-04T07:00:00.000Z abcd\r\n");
    QTemporaryDir state;
    QDateTime now = QDateTime(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC);
    core::DueTimes due(f.noteSlots.folder(), core::DataFolder(state.path()), [&now] { return now; });
    f.bar = std::make_unique<ui::BarWindow>(f.noteSlots, AutoHideRequest{});
    f.bar->setDueTimes(&due);
    f.bar->start();
    due.start();
    SpokenNotices spoken;
    now = now.addSecs(1800);
    due.check();
    QCOMPARE(spoken.take(1), QStringList{QStringLiteral("Due now: Note 3, saved, green importance, open, due")});
    QCOMPARE(nameOf(f.noteButton(2)), QStringLiteral("Note 3, saved, green importance, open, due"));
    due.seen(2);
    QTRY_COMPARE(nameOf(f.noteButton(2)), QStringLiteral("Note 3, saved, green importance, open"));
    QCOMPARE(spoken.take(0), QStringList());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
