#include "app/StartRoutine.h"

#include "core/DataFolder.h"
#include "core/NoteJournal.h"
#include "core/FolderWatcher.h"
#include "desktop/Messages.h"
#include "desktop/SingleInstance.h"
#include "ui/BarWindow.h"
#include "ui/JournalRestore.h"
#include "ui/SplashScreen.h"

#include <QCoreApplication>

StartRoutine::StartRoutine(const AutoHideRequest &autoHide, QObject *parent)
    : QObject(parent), m_autoHide(autoHide)
{
}

StartRoutine::~StartRoutine()
{
    delete m_splash.data();
}

SplashScreen *StartRoutine::splash() const
{
    return m_splash;
}

void StartRoutine::begin()
{
    m_splash = new SplashScreen;
    connect(m_splash, &SplashScreen::handOver, this, &StartRoutine::start);
    m_splash->showCentred();
}

void StartRoutine::start()
{
    if (m_started)
        return;
    m_started = true;

    // Lives as long as the program: later copies find this one through it.
    m_guard = std::make_unique<desktop::SingleInstance>(core::programDirectory());
    const desktop::SingleInstance::Outcome outcome = m_guard->claim();
    if (outcome == desktop::SingleInstance::Outcome::First) {
        const QString folder = core::programDirectory();
        m_journal = std::make_unique<NoteJournal>(folder);
        // Typing goes on whatever the journal meets; the failure is told once, where nobody
        // needs to answer it.
        connect(m_journal.get(), &NoteJournal::writeFailed, this,
                [](const QString &error) { desktop::printFailures({error}); });
        // Made before the notes are read, so nothing that arrives in between is missed.
        // MEMOVANE_NO_FOLDER_WATCH=1 only serves to measure what the watch costs.
        if (qEnvironmentVariableIntValue("MEMOVANE_NO_FOLDER_WATCH") != 1) {
            m_watcher = std::make_unique<core::FolderWatcher>(core::programDirectory());
            m_slots.setWatcher(m_watcher.get());
        }
        m_bar = std::make_unique<BarWindow>(m_slots, m_autoHide);
        m_bar->setJournal(m_journal.get());
        m_bar->start();
        m_guard->answerRequests([this] { return bringBarForward(); });
        if (m_splash)
            m_splash->close();
        ui::restoreUnsavedTyping(*m_bar, m_slots, *m_journal, folder);
        return;
    }
    m_guard.reset();
    if (outcome == desktop::SingleInstance::Outcome::Shown) {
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

bool StartRoutine::bringBarForward()
{
    // Hidden in auto-hide mode: only the icon brings it back.
    if (!m_bar || !m_bar->isVisible())
        return false;
    // As a start by the user, it hands the bar the keyboard.
    m_bar->bringForward();
    m_bar->activateWindow();
    return true;
}
