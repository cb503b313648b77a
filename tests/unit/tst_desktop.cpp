// Fitting in on the Linux desktop: where the files live, which Qt platform runs on a Wayland
// session, and where a window opens when its record is off every screen.
#include "core/files/DataFolder.h"
#include "desktop/Screens.h"
#include "desktop/QtPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks how the program settles into a Linux desktop: which folder its data files go to, how
// files beside the program are moved there, which Qt platform is set, and where a window lands.
// Most checks are tables: a slot ending in _data adds columns and rows, and Qt Test runs its
// partner once per row, fetching by the same column names and types. The choosing functions get
// their inputs as plain values, while the rest work on temporary folders, a helper process or this
// process's own environment. That environment is shared by the slots, so a slot that changes it
// must put it back before its checks, because a failing check returns at once.
class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void dataDirectory_data();
    void dataDirectory();
    void installedBinFolder_data();
    void installedBinFolder();
    void earlierFilesMoved_data();
    void earlierFilesMoved();
    void dataDirectoryOfThisProgram();
    void dataFolderNameNotText_data();
    void dataFolderNameNotText();
    void privateDirectory();
    void privateDirectoryBlockedByFile();
    void qtPlatform_data();
    void qtPlatform();
    void qtPlatformApplied();
    void lacksDisplay_data();
    void lacksDisplay();
    void placeOnScreens_data();
    void placeOnScreens();
};

// The values of a row must follow the order of the columns. The order of precedence the rows pin
// down is: an override, then the program's own folder if it is writable and not an installed copy,
// then the user's data folder. Only the last sets userDataFolder.
void TestDesktop::dataDirectory_data()
{
    QTest::addColumn<QString>("overrideDir");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("userDataFolder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("earlierFolder");

    const QString none;
    const QString xdg = QStringLiteral("/home/ann/.local/share/memovane");
    // XDG_DATA_HOME is set here and still loses to the writable program folder.
    QTest::newRow("portable copy") << none << true << "/x/data" << "/opt/memo" << false << false << none;
    QTest::newRow("unwritable folder") << none << false << none << xdg << true << false << none;
    // The trailing slash must not double: "/x/data/" gives "/x/data/memovane".
    QTest::newRow("unwritable, XDG_DATA_HOME") << none << false << "/x/data/" << "/x/data/memovane" << true << false
                                               << none;
    // The XDG rules accept only absolute paths, so "data" counts as unset and the default below
    // the home folder is used.
    QTest::newRow("unwritable, relative XDG_DATA_HOME ignored")
        << none << false << "data" << xdg << true << false << none;
    // Root, or a prefix of the user's own: the folder is writable, and still not the data folder.
    QTest::newRow("installed, writable bin") << none << true << none << xdg << true << true << "/opt/memo";
    // No earlier folder is reported here, unlike in the row above: the program's folder is not
    // writable.
    QTest::newRow("installed, unwritable bin") << none << false << "/x/data" << "/x/data/memovane" << true << true
                                               << none;
    QTest::newRow("override beats a writable folder") << "/srv/notes/" << true << none << "/srv/notes" << false
                                                      << false << none;
    QTest::newRow("override beats the XDG folder") << "/srv/notes" << false << "/x/data" << "/srv/notes" << false
                                                   << false << none;
    // With an override the installed copy names no earlier folder either, so nothing is offered
    // for moving.
    QTest::newRow("override beats an installed copy") << "/srv/notes" << true << none << "/srv/notes" << false
                                                      << true << none;
}

// Whether the folder is writable or installed comes in as a value, so a row can speak of /opt/memo
// without such a folder on the machine.
void TestDesktop::dataDirectory()
{
    QFETCH(QString, overrideDir);
    QFETCH(bool, writable);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    QFETCH(bool, userDataFolder);
    QFETCH(bool, installed);
    QFETCH(QString, earlierFolder);

    core::DataDirectoryInputs in;
    in.overrideDir = overrideDir;
    // The slash at the end is deliberate: path and earlierFolder are both expected as "/opt/memo",
    // without it.
    in.executableDir = QStringLiteral("/opt/memo/");
    in.installedCopy = installed;
    in.executableDirWritable = writable;
    in.xdgDataHome = xdgDataHome;
    in.home = QStringLiteral("/home/ann");
    const core::DataDirectoryChoice choice = core::chooseDataDirectory(in);
    QCOMPARE(choice.path, expected);
    QCOMPARE(choice.userDataFolder, userDataFolder);
    QCOMPARE(choice.earlierFolder, earlierFolder);
}

// Two things must hold together: the folder is called bin, and this program's own desktop entry or
// metadata lies under share/ next to it. Each failing row breaks just one of them.
void TestDesktop::installedBinFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("installed");
    const QString entry = QStringLiteral("share/applications/org.memovane.memovane.desktop");
    const QString metainfo = QStringLiteral("share/metainfo/org.memovane.memovane.metainfo.xml");
    QTest::newRow("bin/ beside the desktop entry") << "bin" << entry << true;
    QTest::newRow("bin/ beside the metadata") << "bin/" << metainfo << true;
    QTest::newRow("bin/ with nothing beside") << "bin" << QString() << false;
    QTest::newRow("another folder's name") << "tools" << entry << false;
    QTest::newRow("another program's entry") << "bin" << "share/applications/org.example.other.desktop" << false;
}

// Builds a small install prefix on disk. The marker is an empty file, so its presence under the
// right name has to be enough.
void TestDesktop::installedBinFolder()
{
    QFETCH(QString, program);
    QFETCH(QString, marker);
    QFETCH(bool, installed);
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(program));
    if (!marker.isEmpty()) {
        // Opening a file for writing does not create its parent folders, so share/applications or
        // share/metainfo has to be there first.
        QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(marker).path()));
        QFile f(prefix.filePath(marker));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // filePath() only joins the strings, so the "bin/" row reaches the function with its trailing
    // slash.
    QCOMPARE(core::isInstalledBinFolder(prefix.filePath(program)), installed);
}

// The columns beside and alreadyThere list the files put in bin and data before the move, and
// moved lists those of beside that must end up in data. It is all or nothing: one note or options
// file in data, or a copy running on either folder, keeps every file where it is.
void TestDesktop::earlierFilesMoved_data()
{
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<QStringList>("alreadyThere");
    QTest::addColumn<QString>("runningOn"); // the folder another copy holds: "bin" or "data"
    QTest::addColumn<QStringList>("moved");
    const QStringList all{"Memovane 3.txt", "Memovane Options.txt", "Memovane Archive.txt", "Memovane Due.txt",
                          ".Memovane 3.journal", ".Memovane 7.journal.damaged"};
    const QStringList none;
    QTest::newRow("every kind of data file") << all << none << QString() << all;
    // The program itself and unrelated text files stay, and so does "Memovane 21.txt", although it
    // is named like a note.
    QTest::newRow("other files stay") << QStringList{"Memovane 3.txt", "memovane", "Memovane 21.txt", "notes.txt"}
                                      << none << QString() << QStringList{"Memovane 3.txt"};
    // Note 9 clashes with none of the incoming names and still stops the move: two sets of notes
    // are never mixed.
    QTest::newRow("the data folder has notes already") << all << QStringList{"Memovane 9.txt"} << QString() << none;
    QTest::newRow("an options file there is enough") << all << QStringList{"Memovane Options.txt"} << QString() << none;
    QTest::newRow("a copy runs beside the program") << all << none << "bin" << none;
    QTest::newRow("a copy runs on the data folder") << all << none << "data" << none;
    QTest::newRow("nothing beside") << none << none << QString() << none;
}

// Fills both folders, optionally lets another process hold one of them, moves, then checks the
// notice and afterwards the files. A file from bin contains its own name and one from data
// contains "there before", so the contents show which file ended up where.
void TestDesktop::earlierFilesMoved()
{
    QFETCH(QStringList, beside);
    QFETCH(QStringList, alreadyThere);
    QFETCH(QString, runningOn);
    QFETCH(QStringList, moved);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString bin = tmp.filePath(QStringLiteral("bin")), data = tmp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(data));
    // True only if the file opened and took every byte; the file is closed, and so flushed, when
    // the lambda returns.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    for (const QString &name : beside)
        QVERIFY(write(bin + QLatin1Char('/') + name, name.toUtf8()));
    for (const QString &name : alreadyThere)
        QVERIFY(write(data + QLatin1Char('/') + name, "there before"));
    // The running copy is a process of its own that holds the folder's lock as every copy does.
    QProcess running;
    if (!runningOn.isEmpty()) {
        // LOCK_HOLDER is a string literal set by the build, the path of the helper program. It
        // gets the folder to lock as its only argument.
        running.start(QStringLiteral(LOCK_HOLDER), {tmp.filePath(runningOn)});
        // Waiting for the line "held" keeps the move from running before the lock is taken, which
        // would make the result depend on timing.
        QVERIFY2(running.waitForReadyRead(10000), qPrintable(running.errorString()));
        QCOMPARE(running.readLine(), QByteArray("held\n"));
    }

    const QString notice = core::moveDataFiles(bin, data);
    if (!runningOn.isEmpty()) {
        // Said, and why: the user may wonder where the notes went.
        QVERIFY2(notice.contains(bin) && notice.contains(QStringLiteral("another copy")) &&
                     notice.contains(tmp.filePath(runningOn)),
                 qPrintable(notice));
        // The end of its input is the helper's signal to quit. Waiting for that means it is gone
        // before the temporary folder is removed.
        running.closeWriteChannel();
        QVERIFY(running.waitForFinished(10000));
    } else if (moved.isEmpty() && !alreadyThere.isEmpty() && !beside.isEmpty()) {
        // Said too, and where they stay: the bar shows only the data folder's notes.
        QVERIFY2(notice.contains(bin) && notice.contains(data), qPrintable(notice));
    } else {
        // Rows that get here either move something and must say so, or have nothing beside the
        // program and must stay silent.
        QCOMPARE(notice.isEmpty(), moved.isEmpty());
    }
    // After the move the data folder holds notes, which in another row calls for a notice. The
    // second call must still return nothing, because bin has no data files left, even if it holds
    // others such as "memovane".
    if (!moved.isEmpty()) {
        QVERIFY2(notice.contains(bin) && notice.contains(data), qPrintable(notice));
        // Moved again later finds nothing to move, so the user is told once.
        QCOMPARE(core::moveDataFiles(bin, data), QString());
    }
    for (const QString &name : beside) {
        const bool wasMoved = moved.contains(name);
        QCOMPARE(QFileInfo::exists(bin + QLatin1Char('/') + name), !wasMoved);
        // A name present in both folders from the start exists in data whether or not it was
        // moved, so only its contents, checked in the last loop, tell anything.
        if (!alreadyThere.contains(name))
            QCOMPARE(QFileInfo::exists(data + QLatin1Char('/') + name), wasMoved);
        // The bytes must arrive whole, not just the name.
        if (wasMoved) {
            QFile f(data + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), name.toUtf8());
        }
    }
    // Files that were in data beforehand must not be overwritten by those of the same name from
    // bin.
    for (const QString &name : alreadyThere) {
        QFile f(data + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("there before"));
    }
}

// Goes through the real environment and disk, where dataDirectory() uses made-up values. locate()
// is called once without the variable and once with it, so it has to read the variable on each
// call.
void TestDesktop::dataDirectoryOfThisProgram()
{
    // The test runs from its build folder, which this user can write to: the files go beside it.
    const QByteArray saved = qgetenv("MEMOVANE_DATA_DIR");
    // A value left over from the caller's shell would override the build folder and spoil the
    // first result.
    qunsetenv("MEMOVANE_DATA_DIR");
    const QString chosen = core::DataFolder::locate().path();
    // Both slashes at the end must go: "/srv/notes" is expected.
    qputenv("MEMOVANE_DATA_DIR", "/srv/notes//");
    const QString overridden = core::DataFolder::locate().path();
    if (saved.isNull())
        qunsetenv("MEMOVANE_DATA_DIR");
    else
        qputenv("MEMOVANE_DATA_DIR", saved);

    // The precondition of the next check: from an unwritable build folder the choice would rightly
    // be another one. Failing here names that cause.
    QVERIFY(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
    QCOMPARE(chosen, QCoreApplication::applicationDirPath());
    QCOMPARE(overridden, QStringLiteral("/srv/notes"));
}

// With the folder present its note must survive the refusal; without it nothing may be created.
void TestDesktop::dataFolderNameNotText_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("a folder of that name holds the notes") << true;
    QTest::newRow("no folder of that name yet") << false;
}

// A name that is not UTF-8 (Latin-1, from an older system) would reach Qt as another name: the
// start refuses it, naming it, and never makes or uses the other folder.
void TestDesktop::dataFolderNameNotText()
{
    QFETCH(bool, exists);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The byte FC is "ü" in Latin-1 but never valid in UTF-8, so the name has to be kept as bytes;
    // a QString could not carry it unchanged.
    const QByteArray latin1 = QFile::encodeName(tmp.path()) + "/Notizen\xfc";
    if (exists) {
        // The system calls take the raw bytes, where Qt's file classes would want a QString.
        QCOMPARE(::mkdir(latin1.constData(), 0700), 0);
        // If open() fails it returns -1 and close(-1) fails too, so this one check covers both
        // calls.
        QVERIFY(::close(::open((latin1 + "/Memovane 3.txt").constData(), O_CREAT | O_WRONLY, 0600)) == 0);
    }
    const QByteArray saved = qgetenv("MEMOVANE_DATA_DIR");
    qputenv("MEMOVANE_DATA_DIR", latin1);
    const core::DataFolderStart start = core::startDataFolder();
    qputenv("MEMOVANE_DATA_DIR", saved);

    // The message spells the bad byte as the four characters \xFC, so that the user can recognise
    // the folder, and names the variable that holds it.
    QVERIFY2(start.problem.contains(QStringLiteral("Notizen\\xFC")) && start.problem.contains(QStringLiteral("MEMOVANE_DATA_DIR")),
             qPrintable(start.problem));
    // Only what was there, by the bytes of the names (Qt lists no name that is not UTF-8): no
    // folder under the name as Qt would have read it.
    QList<QByteArray> names;
    if (DIR *listing = ::opendir(QFile::encodeName(tmp.path()).constData())) {
        while (const dirent *entry = ::readdir(listing))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        ::closedir(listing);
    }
    // At most one entry is expected, so the order readdir() gives does not matter.
    QCOMPARE(names, exists ? QList<QByteArray>{"Notizen\xfc"} : QList<QByteArray>{});
    // The note must still be there. The folder is then removed by hand, since QTemporaryDir would
    // not find a name that Qt does not list.
    if (exists) {
        QCOMPARE(::access((latin1 + "/Memovane 3.txt").constData(), F_OK), 0);
        ::unlink((latin1 + "/Memovane 3.txt").constData());
        ::rmdir(latin1.constData());
    }
}

// Not even base exists yet, so one call has to create four levels. Each of them must be private,
// not just the last.
void TestDesktop::privateDirectory()
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + QStringLiteral("/home");
    const QString target = base + QStringLiteral("/.local/share/memovane");
    QVERIFY(core::makePrivateDirectory(target).ok);
    const QStringList made{base, base + QStringLiteral("/.local"), base + QStringLiteral("/.local/share"), target};
    for (const QString &dir : made) {
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        QVERIFY2(S_ISDIR(st.st_mode), qPrintable(dir));
        // The mask drops the file type bits. A plain mkpath() would leave the rights to the umask,
        // which commonly gives 0755.
        QCOMPARE(st.st_mode & 0777, 0700u);
    }
    // An existing folder is fine and keeps the permissions it has.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup));
    // Called again on the existing folder, this time with a slash at the end, which must not count
    // as another level.
    QVERIFY(core::makePrivateDirectory(target + QLatin1Char('/')).ok);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    // 0750 is what was set above: 0700 for the owner plus 0050 for the group. Finding 0700 here
    // would mean that the call had tightened a folder it did not create.
    QCOMPARE(st.st_mode & 0777, 0750u);
}

// A regular file called share stands where a parent folder is needed, so the call must fail and
// its message must include that file's path.
void TestDesktop::privateDirectoryBlockedByFile()
{
    QTemporaryDir tmp;
    QFile blocker(tmp.filePath(QStringLiteral("share")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const core::FileResult result = core::makePrivateDirectory(tmp.filePath(QStringLiteral("share/memovane")));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(blocker.fileName()), qPrintable(result.error));
}

// An empty result means that Qt is left to decide. "xcb" is expected only if all three hold: the
// session is Wayland, DISPLAY is set, and QT_QPA_PLATFORM is missing or empty.
void TestDesktop::qtPlatform_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");

    QTest::newRow("X11 session") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << "";
    QTest::newRow("Wayland with XWayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << "xcb";
    // The session type alone marks a Wayland session, even without WAYLAND_DISPLAY.
    QTest::newRow("Wayland by session type") << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << "xcb";
    QTest::newRow("empty QT_QPA_PLATFORM is no choice")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM="} << "xcb";
    QTest::newRow("user chose wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << "";
    QTest::newRow("user chose xcb on X11") << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=xcb"} << "";
    // Without DISPLAY there is no X server for xcb to connect to, so it must not be chosen.
    QTest::newRow("Wayland without XWayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << "";
    QTest::newRow("nothing at all") << QStringList{} << "";
}

void TestDesktop::qtPlatform()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    QHash<QString, QString> env;
    for (const QString &entry : environment) {
        // Splits at the first equals sign: "DISPLAY=:0" has it at 7 and gives "DISPLAY" and ":0",
        // while "QT_QPA_PLATFORM=" gives an empty value. Every entry needs the sign; without it
        // the whole text would become both name and value.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    // The lookup is passed in, so the rows never touch the real environment. A name not in the
    // hash yields an empty string.
    QCOMPARE(desktop::chooseQtPlatform([&env](const char *name) { return env.value(QLatin1String(name)); }), expected);
}

// A display is lacking when neither DISPLAY nor WAYLAND_DISPLAY is set, unless the platform asked
// for can do without one.
void TestDesktop::lacksDisplay_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("lacks");
    QTest::newRow("nothing set") << QStringList{} << true;
    QTest::newRow("X display") << QStringList{"DISPLAY=:0"} << false;
    QTest::newRow("Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
    QTest::newRow("xcb asked for") << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
    // The suffix "-egl" and the options after the colon must not hide that this is a Wayland
    // platform, which needs a display.
    QTest::newRow("wayland with options") << QStringList{"QT_QPA_PLATFORM=wayland-egl:foo"} << true;
    QTest::newRow("offscreen needs none") << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
}

void TestDesktop::lacksDisplay()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, lacks);
    QHash<QString, QString> env;
    for (const QString &entry : environment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    QCOMPARE(desktop::lacksDisplay([&env](const char *name) { return env.value(QLatin1String(name)); }), lacks);
}

// Covers what the table cannot: that the choice is really written to QT_QPA_PLATFORM, and that a
// value set by the user is left alone.
void TestDesktop::qtPlatformApplied()
{
    const char *names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE"};
    // One slot for each name above; the size and both loops must grow with that list.
    QByteArray saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = qgetenv(names[i]);
    // A value from the test run itself, such as offscreen, would count as the user's choice and
    // nothing would be selected.
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    desktop::selectQtPlatform();
    const QByteArray onWayland = qgetenv("QT_QPA_PLATFORM");
    // The Wayland session with DISPLAY is still in place, so only this value keeps xcb from being
    // chosen again.
    qputenv("QT_QPA_PLATFORM", "wayland");
    desktop::selectQtPlatform();
    const QByteArray userChoice = qgetenv("QT_QPA_PLATFORM");
    for (int i = 0; i < 4; ++i) {
        // Null means the variable was not set and has to be removed again; one set to nothing
        // comes back as empty but not null.
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
    QCOMPARE(onWayland, QByteArray("xcb"));
    QCOMPARE(userChoice, QByteArray("wayland"));
}

// A window with even one pixel on a screen stays where it is. Otherwise it moves by the shortest
// way fully onto the nearest screen, and if it is too large for that, its top left corner is what
// stays visible.
void TestDesktop::placeOnScreens_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("expected");

    const QList<QRect> one{QRect(0, 0, 1280, 1024)};
    const QList<QRect> pair{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const QList<QRect> leftOfPrimary{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)};
    const QSize note(209, 156);

    QTest::newRow("on the screen") << QRect(QPoint(27, 27), note) << one << QPoint(27, 27);
    QTest::newRow("partly off the left (options -1200, 300)") << QRect(-80, 20, 556, 51) << one << QPoint(-80, 20);
    QTest::newRow("partly off the bottom right") << QRect(QPoint(1200, 1000), note) << one << QPoint(1200, 1000);
    // The window spans x from -208 to -208 + 209 - 1 = 0 and y from -155 to 0, so only pixel (0,
    // 0) is visible.
    QTest::newRow("one pixel on the screen") << QRect(QPoint(-208, -155), note) << one << QPoint(-208, -155);
    // The columns of the screen end at 1279, so 1280 is just outside. The new x is 1280 - 209 =
    // 1071, and y is kept.
    QTest::newRow("just off the right edge") << QRect(QPoint(1280, 500), note) << one << QPoint(1071, 500);
    QTest::newRow("wholly off the left") << QRect(QPoint(-2000, 100), note) << one << QPoint(0, 100);
    QTest::newRow("wholly off above") << QRect(QPoint(100, -500), note) << one << QPoint(100, 0);
    // Both directions are corrected: 1280 - 209 = 1071 and 1024 - 156 = 868.
    QTest::newRow("wholly off below right") << QRect(QPoint(2133, 2133), note) << one << QPoint(1071, 868);
    QTest::newRow("on the second screen") << QRect(QPoint(2000, 1000), note) << pair << QPoint(2000, 1000);
    // The second screen ends at 1280 + 1920 = 3200, so x becomes 3200 - 209 = 2991.
    QTest::newRow("beyond the second screen") << QRect(QPoint(3500, 200), note) << pair << QPoint(2991, 200);
    // y = 1050 would be visible on the taller screen, but x from 100 to 308 lies below the shorter
    // one. It moves up to 868 there, not across.
    QTest::newRow("under the shorter screen") << QRect(QPoint(100, 1050), note) << pair << QPoint(100, 868);
    QTest::newRow("under the taller screen") << QRect(QPoint(1500, 1100), note) << pair << QPoint(1500, 924);
    QTest::newRow("right screen removed") << QRect(QPoint(2500, 300), note) << one << QPoint(1071, 300);
    // A screen may start at a negative x, so the limit is that screen's own left edge, -1280, and
    // not 0.
    QTest::newRow("beyond a screen left of the primary") << QRect(QPoint(-1500, 100), note) << leftOfPrimary
                                                         << QPoint(-1280, 100);
    // Aligning the right edges would give 1280 - 2000 = -720; the left and top edges take
    // precedence, hence (0, 0).
    QTest::newRow("larger than the screen") << QRect(3000, 0, 2000, 2000) << one << QPoint(0, 0);
    QTest::newRow("no size, off the screen") << QRect(-50, -50, 0, 0) << one << QPoint(0, 0);
    // With no screen to go by, the position comes back unchanged.
    QTest::newRow("no screens") << QRect(QPoint(-5000, -5000), note) << QList<QRect>{} << QPoint(-5000, -5000);
}

void TestDesktop::placeOnScreens()
{
    QFETCH(QRect, wanted);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, expected);
    QCOMPARE(desktop::placeOnScreens(wanted, screens), expected);
}

// Runs on a QCoreApplication, so the tests need no display and load no platform plugin, while
// applicationDirPath() has the application object it needs.
QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
