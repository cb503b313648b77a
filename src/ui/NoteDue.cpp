#include "ui/NoteDue.h"

#include "core/due/DueTimes.h"
#include "desktop/Messages.h"
#include "ui/DueDialog.h"
#include "ui/Layout.h"
#include "ui/NoteGeometry.h"
#include "ui/widgets/DueMark.h"

#include <QEvent>
#include <QMenu>
#include <QShortcut>

namespace ui {

namespace {
constexpr qint64 ActivatedByTheDesktopMs = 500;
constexpr auto DialogKey = Qt::CTRL | Qt::Key_T;
}

NoteDue::NoteDue(QWidget *note, QWidget *number, int slot) : QObject(note), m_note(note), m_number(number), m_slot(slot)
{
    m_mark = new DueMark(note);
    placeOnNote(m_mark, NoteLayout::DueMark);
    m_mark->setObjectName(QStringLiteral("dueMark"));
    m_mark->hide();

    number->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(number, &QWidget::customContextMenuRequested, this, &NoteDue::popUpMenu);
    // The text box's own menu stays with the pointer; from the keyboard the number's comes.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto *shortcut = new QShortcut(keys, note);
        connect(shortcut, &QShortcut::activated, this, &NoteDue::popUpMenu);
    }
    auto *dialogKey = new QShortcut(QKeySequence(DialogKey), note);
    connect(dialogKey, &QShortcut::activated, this, &NoteDue::openDialog);
    note->installEventFilter(this);
}

void NoteDue::setDueTimes(core::DueTimes *due)
{
    if (m_due)
        disconnect(m_due, nullptr, this, nullptr);
    m_due = due;
    if (due)
        connect(due, &core::DueTimes::dueChanged, this, [this](int slot) {
            if (slot == m_slot)
                showMark();
        });
    showMark();
}

void NoteDue::showMark()
{
    const bool shown = m_due && m_due->isShownDue(m_slot);
    if (shown && !m_mark->isVisibleTo(m_note))
        m_markedFor.start();
    m_mark->setVisible(shown);
}

bool NoteDue::eventFilter(QObject *watched, QEvent *event)
{
    // The user took the note in hand: it was seen. A window manager that hands the keyboard to
    // every window it maps does so at once, before anybody could have looked.
    if (watched == m_note && event->type() == QEvent::WindowActivate && m_due && m_markedFor.isValid() &&
        m_markedFor.elapsed() >= ActivatedByTheDesktopMs)
        m_due->seen(m_slot);
    return false;
}

void NoteDue::popUpMenu()
{
    if (!m_due)
        return;
    auto *menu = new QMenu(m_note);
    menu->setObjectName(QStringLiteral("numberMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The key is only shown: the note's own shortcut takes it, and a second one would make it ambiguous.
    QAction *set = menu->addAction(tr("Set due time…") + QLatin1Char('\t') +
                                       QKeySequence(DialogKey).toString(QKeySequence::NativeText),
                                   this, &NoteDue::openDialog);
    set->setObjectName(QStringLiteral("setDueAction"));
    QAction *clear = menu->addAction(tr("Clear due time"), this, [this] {
        if (const core::FileResult cleared = m_due->clearDue(m_slot); !cleared)
            desktop::showFailure(m_note, tr("The due time could not be cleared.\n\n%1").arg(cleared.error));
    });
    clear->setObjectName(QStringLiteral("clearDueAction"));
    clear->setEnabled(m_due->dueTime(m_slot).has_value());
    menu->setActiveAction(set);
    menu->popup(m_number->mapToGlobal(m_number->rect().center()));
}

void NoteDue::openDialog()
{
    if (!m_due)
        return;
    if (m_dialog && m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new DueDialog(m_slot, m_due->dueTime(m_slot), m_due->now(), m_note);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &DueDialog::setChosen, this, [this](const QDateTime &when) {
        if (const core::FileResult set = m_due->setDue(m_slot, when); !set)
            desktop::showFailure(m_note, tr("The due time could not be set.\n\n%1").arg(set.error));
    });
    connect(m_dialog, &DueDialog::clearChosen, this, [this] {
        if (const core::FileResult cleared = m_due->clearDue(m_slot); !cleared)
            desktop::showFailure(m_note, tr("The due time could not be cleared.\n\n%1").arg(cleared.error));
    });
    m_dialog->open();
}

} // namespace ui
