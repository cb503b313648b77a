#pragma once
// The program from the splash on: one copy per data folder, then the bar of this copy, or the
// other copy's bar brought forward.
#include "core/AutoHideRequest.h"
#include "core/CommandLine.h"
#include "core/sync/ConflictCopies.h"
#include "core/files/DataFolder.h"
#include "core/notes/NoteSlots.h"
#include "desktop/SingleInstance.h"
#include "ui/FailureNotice.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace core {
class DueTimes;
class NoteJournal;
class FolderWatcher;
}

namespace ui {
class BarWindow;
class SplashScreen;
}

namespace app {

class StartRoutine : public QObject {
    Q_OBJECT
public:
    // Everything this copy reads and writes is in `folder`.
    // With a command, a copy already running with the folder is asked to carry it out, without a
    // splash; otherwise this copy carries it out once its bar is up.
    StartRoutine(const core::DataFolder &folder, const AutoHideRequest &autoHide,
                 std::optional<core::CopyCommand> command = std::nullopt, QObject *parent = nullptr);
    ~StartRoutine() override;

    // Told once the bar of this copy is up; nothing when empty.
    void setStartNotice(const QString &notice) { m_startNotice = notice; }

    // Shows the splash; the rest follows its hand-over.
    void begin();
    // Runs the hand-over at once (the splash's key, click or two seconds); once only.
    void start();

    // Null until the hand-over has given this copy the data folder.
    ui::BarWindow *bar() const { return m_bar.get(); }
    // The bar built, hidden, while the splash shows; null once handed over or not yet built.
    ui::BarWindow *preparedBar() const { return m_prepared.get(); }
    ui::SplashScreen *splash() const;
    core::NoteSlots &noteSlots() { return m_slots; }

    // What this copy does with its bar when a later copy starts: brings it forward unless it is
    // hidden. True when it came forward.
    bool bringBarForward();
    // What this copy does with a command, its own or a later copy's.
    core::instanceprotocol::Answer carryOut(const core::CopyCommand &command);

private:
    void onClaimDecided(desktop::SingleInstance::Outcome outcome);
    // What the other copy made of this copy's command, told; false when there is nothing to tell.
    bool tellCommandOutcome(desktop::SingleInstance::Outcome outcome);
    // Told on the error output, for a script, and in a message, for a key that a desktop bound.
    void tellAndEnd(const QString &text, int status);
    static QString noFreeSlotText();
    void prepareBar();
    // The journal and the folder watch, before anything reads the notes.
    void prepareStorage();
    void makeBar();
    // Takes in what a sync tool left in conflict, and tells the user; one pass at a time.
    void takeInConflictCopies();

    const core::DataFolder m_folder;
    AutoHideRequest m_autoHide;
    std::optional<core::CopyCommand> m_command;
    core::NoteSlots m_slots;
    QPointer<ui::SplashScreen> m_splash;
    std::unique_ptr<desktop::SingleInstance> m_guard;
    ui::FailureNotice m_failures; // before what reports to it, so it outlives them
    std::unique_ptr<core::NoteJournal> m_journal; // outlives the bar and its note windows
    std::unique_ptr<core::FolderWatcher> m_watcher;
    std::unique_ptr<core::DueTimes> m_due; // outlives the bar
    core::ConflictCopies m_conflicts;
    bool m_telling = false;                  // a message about copies waits to be answered
    core::ConflictCopies::Outcome m_untold; // what was taken in since, told after it
    std::unique_ptr<ui::BarWindow> m_bar;
    std::unique_ptr<ui::BarWindow> m_prepared;
    bool m_started = false;
    QString m_startNotice;
};

} // namespace app
