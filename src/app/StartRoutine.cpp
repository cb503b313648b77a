#include "app/StartRoutine.h"

#include "core/due/DueTimes.h"
#include "core/files/ShownPath.h"
#include "core/files/StateFolder.h"
#include "core/journal/NoteJournal.h"
#include "core/sync/FolderWatcher.h"
#include "desktop/Messages.h"
#include "desktop/SingleInstance.h"
#include "ui/BarWindow.h"
#include "ui/ConflictNotice.h"
#include "ui/JournalRestore.h"
#include "ui/NoteWindow.h"
#include "ui/SplashScreen.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace app {

StartRoutine::StartRoutine(const core::DataFolder &folder, const AutoHideRequest &autoHide,
                           std::optional<core::CopyCommand> command, QObject *parent)
    : QObject(parent), m_folder(folder), m_autoHide(autoHide), m_command(std::move(command)), m_slots(folder),
      m_conflicts(folder)
{
}

StartRoutine::~StartRoutine()
{
    delete m_splash.data();
}

ui::SplashScreen *StartRoutine::splash() const
{
    return m_splash;
}

void StartRoutine::begin()
{
    // Lives as long as the program: later copies find this one through it. The folder's lock, a
    // local call that never waits, comes before anything reads the notes: a later copy reads
    // nothing, and touches nothing a running copy's save leaves, before it hands over.
    m_guard = std::make_unique<desktop::SingleInstance>(m_folder.path());
    connect(m_guard.get(), &desktop::SingleInstance::decided, this, &StartRoutine::onClaimDecided);
    // A command for a copy that runs is a key the user pressed for a note, not a start: it goes
    // there at once, without a splash.
    if (!m_guard->holdFolder() && m_command)
        return start();
    m_splash = new ui::SplashScreen;
    connect(m_splash, &ui::SplashScreen::handOver, this, &StartRoutine::start);
    // The splash's two seconds are idle: the bar and its notes are built then, hidden, once its
    // first frame is out, by the copy that holds the folder. Only reading; the hand-over still
    // decides whether they are shown.
    connect(m_splash, &ui::SplashScreen::firstFramePainted, this,
            [this] { QTimer::singleShot(0, this, &StartRoutine::prepareBar); });
    m_splash->showCentred();
}

void StartRoutine::prepareBar()
{
    if (m_started || !m_guard->holdsFolder())
        return;
    if (!m_prepared) {
        prepareStorage();
        makeBar();
    }
    // A step at a time, so that a click or key waiting meanwhile is not kept waiting; the
    // hand-over finishes what is left.
    if (m_prepared->prepareStep())
        QTimer::singleShot(0, this, &StartRoutine::prepareBar);
}

void StartRoutine::prepareStorage()
{
    if (m_journal)
        return;
    core::FileResult made;
    const core::DataFolder state = core::stateFolder(m_folder, &made);
    m_journal = std::make_unique<core::NoteJournal>(state);
    m_due = std::make_unique<core::DueTimes>(m_folder, state);
    connect(m_due.get(), &core::DueTimes::problem, this,
            [this](const QString &key, const QString &text) { m_failures.report(key, text); });
    if (!made)
        m_failures.report(QStringLiteral("state folder"),
                          tr("Memovane cannot keep what you type safe from a crash until it is saved: %1").arg(made.error));
    // Typing goes on whatever the journal meets; the failure is told once, where nobody needs to
    // answer it.
    connect(m_journal.get(), &core::NoteJournal::writeFailed, this,
            [this](const QString &error) { m_failures.report(QStringLiteral("journal"), error); });
    // Made before the notes are read, so nothing that arrives in between is missed.
    // MEMOVANE_NO_FOLDER_WATCH=1 only serves to measure what the watch costs.
    if (qEnvironmentVariableIntValue("MEMOVANE_NO_FOLDER_WATCH") != 1) {
        m_watcher = std::make_unique<core::FolderWatcher>(m_folder);
        m_slots.setWatcher(m_watcher.get());
        // Told where it needs no answer: the note's light goes out, and its save says why.
        connect(&m_slots, &core::NoteSlots::unusableArrived, this, [this](int slot) {
            m_failures.report(QStringLiteral("note %1").arg(slot), m_slots.readError(slot));
        });
        const auto watchFailed = [this](const QString &problem) { m_failures.report(QStringLiteral("watch"), problem); };
        watchFailed(m_watcher->watchProblem());
        connect(m_watcher.get(), &core::FolderWatcher::watchProblemChanged, this, watchFailed);
    }
}

void StartRoutine::makeBar()
{
    m_prepared = std::make_unique<ui::BarWindow>(m_slots, m_autoHide);
    m_prepared->setJournal(m_journal.get());
    m_prepared->setDueTimes(m_due.get());
}

void StartRoutine::start()
{
    if (m_started)
        return;
    m_started = true;
    // Decided at once when no other copy runs; otherwise the splash stays meanwhile.
    if (m_command)
        m_guard->claim(desktop::SingleInstance::DefaultTimeoutMs, core::toRequest(*m_command));
    else
        m_guard->claim();
}

void StartRoutine::onClaimDecided(desktop::SingleInstance::Outcome outcome)
{
    if (outcome == desktop::SingleInstance::Outcome::First) {
        if (!m_prepared) {
            // Nothing was built in the splash's idle time: the bar itself goes up first, and the
            // journal, the watch and the notes follow while it is mapped, all before it is painted.
            makeBar();
            m_prepared->showBarFirst();
        }
        prepareStorage();
        m_prepared->setJournal(m_journal.get());
        m_bar = std::move(m_prepared);
        m_bar->start();
        m_guard->answerRequests([this] { return bringBarForward(); },
                                [this](const core::instanceprotocol::Command &request) {
                                    const std::optional<core::CopyCommand> command = core::fromRequest(request);
                                    return command ? carryOut(*command) : core::instanceprotocol::Answer::Unknown;
                                });
        connect(m_guard.get(), &desktop::SingleInstance::lockRetaken, this, [this] {
            m_failures.report(QStringLiteral("lock"), tr("The lock file \"%1\" of the data folder was removed or replaced while Memovane "
                                       "ran; it is locked again.")
                                        .arg(core::shownPath(m_guard->folderLock().path())));
        });
        connect(m_guard.get(), &desktop::SingleInstance::lockLost, this, [this](const QString &reason) {
            m_failures.report(QStringLiteral("lock"), tr("The lock file \"%1\" of the data folder was replaced while Memovane ran, and "
                                       "it cannot be locked again (%2): another copy may work on the same notes.")
                                        .arg(core::shownPath(m_guard->folderLock().path()), reason));
        });
        if (const QString problem = m_guard->listenProblem(); !problem.isEmpty())
            m_failures.report(QStringLiteral("listen"),
                              tr("Memovane cannot wait for later starts at \"%1\" (%2): starting Memovane again "
                                 "cannot bring this bar forward, and says that it does not answer.")
                                  .arg(core::shownPath(m_guard->serverPath()), problem));
        if (m_splash)
            m_splash->close();
        ui::restoreUnsavedTyping(*m_bar, m_slots, *m_journal, m_folder);
        m_failures.showBy(m_bar.get());
        if (!m_startNotice.isEmpty())
            desktop::showNotice(m_bar.get(), tr("Memovane"), m_startNotice, QMessageBox::Information);
        // What came due while no copy ran comes now, once.
        m_due->start();
        if (m_watcher) {
            connect(m_watcher.get(), &core::FolderWatcher::folderChecked, m_due.get(), &core::DueTimes::folderChanged);
            connect(m_watcher.get(), &core::FolderWatcher::folderChecked, this, &StartRoutine::takeInConflictCopies);
        }
        takeInConflictCopies();
        if (m_command && carryOut(*m_command) == core::instanceprotocol::Answer::NoFreeSlot)
            desktop::showNotice(m_bar.get(), tr("Memovane"), noFreeSlotText(), QMessageBox::Information);
        return;
    }
    // Another copy has the notes: what was built for them goes unshown. The guard, which holds
    // nothing now, stays: this runs inside its signal.
    m_prepared.reset();
    if (outcome == desktop::SingleInstance::Outcome::NoLock) {
        // Without the lock a second copy could work on the same notes: nothing is written.
        desktop::showMessage(m_splash, tr("Memovane"),
                             tr("Memovane cannot lock its data folder \"%1\", so it cannot make sure that no other "
                                "copy works on the same notes: %2.\n\nMemovane ends without changing anything.")
                                 .arg(core::shownPath(m_folder.path()), m_guard->folderLock().reason()),
                             QMessageBox::Critical);
        QCoreApplication::exit(1);
        return;
    }
    if (outcome == desktop::SingleInstance::Outcome::Failed) {
        // This copy lacks what any start needs (descriptors, most often): nothing is known of
        // another copy, so none is blamed. What the bar's start opened goes first, so that the
        // message itself can be drawn.
        m_slots.setWatcher(nullptr);
        m_watcher.reset();
        m_due.reset();
        m_journal.reset();
        desktop::showMessage(m_splash, tr("Memovane"),
                             tr("Memovane cannot start, because it cannot open what it needs: %1.\n\nClose other "
                                "programs, or raise the limit of open files, and start Memovane again.")
                                 .arg(m_guard->failure()),
                             QMessageBox::Critical);
        QCoreApplication::exit(1);
        return;
    }
    if (m_command && tellCommandOutcome(outcome))
        return;
    if (outcome == desktop::SingleInstance::Outcome::Shown || outcome == desktop::SingleInstance::Outcome::Done) {
        QCoreApplication::processEvents();
        QCoreApplication::exit(0);
        return;
    }
    // Hidden: only its icon brings the other bar back. Otherwise it holds the data folder but
    // could not be asked to come forward.
    if (outcome == desktop::SingleInstance::Outcome::Hidden)
        desktop::showMessage(m_splash, tr("Memovane"),
                             tr("Memovane is already running, and is set to auto-hide. To show it, move your mouse "
                                "pointer over the yellow note shown in the system tray."),
                             QMessageBox::Information);
    else
        desktop::showMessage(m_splash, tr("Memovane"),
                             tr("Memovane is already running with these notes, but it does not answer. Find its bar "
                                "or close it, then start Memovane again."),
                             QMessageBox::Warning);
    QCoreApplication::exit(0);
}

bool StartRoutine::tellCommandOutcome(desktop::SingleInstance::Outcome outcome)
{
    using Outcome = desktop::SingleInstance::Outcome;
    if (m_guard->olderCopy() && (outcome == Outcome::Shown || outcome == Outcome::Hidden)) {
        const QString shown = outcome == Outcome::Shown
                                  ? tr("It was asked to bring its bar forward instead.")
                                  : tr("Its bar is hidden: to show it, move your mouse pointer over the yellow note "
                                       "shown in the system tray.");
        tellAndEnd(tr("The copy of Memovane that is running is older and does not know this command. %1 "
                      "Close it and start Memovane again to use the command.")
                       .arg(shown),
                   1);
        return true;
    }
    if (outcome == Outcome::NoFreeSlot) {
        tellAndEnd(noFreeSlotText(), 1);
        return true;
    }
    if (outcome == Outcome::TooLong) {
        tellAndEnd(tr("The text is too long to hand to Memovane: a command takes at most %1 bytes.")
                       .arg(core::instanceprotocol::MaxCommandBytes),
                   1);
        return true;
    }
    return false;
}

void StartRoutine::tellAndEnd(const QString &text, int status)
{
    std::fprintf(stderr, "memovane: %s\n", qPrintable(text));
    desktop::showMessage(m_splash, tr("Memovane"), text, QMessageBox::Information);
    QCoreApplication::exit(status);
}

QString StartRoutine::noFreeSlotText()
{
    return tr("All 20 notes hold a note or are open: there is no free note for a new one. Delete a note, "
              "then try again.");
}

core::instanceprotocol::Answer StartRoutine::carryOut(const core::CopyCommand &command)
{
    using core::instanceprotocol::Answer;
    if (!m_bar)
        return Answer::Unknown;
    switch (command.kind) {
    case core::CopyCommand::Kind::Open: {
        const std::optional<int> slot = core::slotOf(command.note);
        if (!slot)
            return Answer::Unknown;
        m_bar->openWithKeyboard(*slot);
        return Answer::Done;
    }
    case core::CopyCommand::Kind::New: {
        const std::optional<int> slot = m_bar->firstFreeSlot();
        if (!slot)
            return Answer::NoFreeSlot;
        // This copy's own clipboard: the later copy may have no display of its own to read.
        m_bar->openNew(*slot, command.fromClipboard ? QGuiApplication::clipboard()->text() : command.text);
        return Answer::Done;
    }
    case core::CopyCommand::Kind::Show:
        m_bar->takeKeyboard();
        return Answer::Shown;
    case core::CopyCommand::Kind::HideNotes: m_bar->hideNotes(); return Answer::Done;
    case core::CopyCommand::Kind::ShowNotes: m_bar->showNotes(); return Answer::Done;
    case core::CopyCommand::Kind::ToggleNotes: m_bar->toggleNotes(); return Answer::Done;
    case core::CopyCommand::Kind::Find:
        m_bar->openFind(command.text);
        return Answer::Done;
    }
    return Answer::Unknown;
}

void StartRoutine::takeInConflictCopies()
{
    // Taken in at once, also while a message about earlier copies waits in a loop of its own (in
    // which the watch goes on): a copy left under its conflict name meanwhile could be removed by
    // the sync tool. What is found then is told once that message is answered.
    const core::ConflictCopies::Outcome found = m_conflicts.takeIn();
    m_untold.notes += found.notes;
    m_untold.failures += found.failures;
    if (m_telling)
        return;
    m_telling = true;
    while (!m_untold.notes.isEmpty() || !m_untold.failures.isEmpty()) {
        const core::ConflictCopies::Outcome outcome = std::exchange(m_untold, {});
        // Beside the note it speaks of when that is open, else by the bar.
        QWidget *about = m_bar && m_bar->isVisible() ? m_bar.get() : nullptr;
        for (const core::ConflictCopies::ArchivedNote &note : outcome.notes)
            if (m_bar && m_bar->noteWindow(note.slot)) {
                about = m_bar->noteWindow(note.slot);
                break;
            }
        ui::tellConflictCopies(about, outcome);
    }
    m_telling = false;
}

bool StartRoutine::bringBarForward()
{
    // Hidden in auto-hide mode: only the icon brings it back.
    if (!m_bar || !m_bar->isVisible())
        return false;
    // As a start by the user, it hands the bar the keyboard.
    m_bar->takeKeyboard();
    return true;
}

} // namespace app
