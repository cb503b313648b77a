#include "ui/ArchiveWindow.h"

#include "core/notes/NoteSlots.h"
#include "core/files/NumberText.h"
#include "core/sync/FolderWatcher.h"
#include "desktop/Messages.h"
#include "desktop/Pictures.h"
#include "desktop/ScreenReader.h"
#include "desktop/Units.h"
#include "ui/Controls.h"
#include "ui/FindPopup.h"
#include "ui/Layout.h"
#include "ui/Palette.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/HoverButton.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QIcon>
#include <QMouseEvent>
#include <QShowEvent>
#include <QShortcut>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {
HoverButton *pictureButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    auto *b = new HoverButton(parent);
    b->setIcon(desktop::picture(icon));
    b->setIconSize(QSize(22, 22));
    describeControl(b, QLatin1String(name), tip);
    return b;
}
} // namespace

ArchiveWindow::ArchiveWindow(core::NoteSlots &noteSlots, std::function<bool(int)> isNoteOpen, QWidget *parent)
    // Fixed in size on Windows too, where setFixedSize alone leaves the frame resizable.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_slots(noteSlots), m_isNoteOpen(std::move(isNoteOpen)), m_reader(noteSlots.folder()), m_search(noteSlots.folder())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("archive"));
    desktop::readAsFrame(this);
    setWindowTitle(tr("Notes from the Past"));
    setFont(toFont(ControlFont));
    setWindowIcon(desktop::windowPicture("archive-window"));
    setFixedSize(toPixels(ArchiveLayout::Window).size());

    const QString emptyTip = tr("Empty the deleted note archive");
    m_olderButton = pictureButton(this, "olderButton", "previous", tr("Look for notes deleted further back in time"));
    m_olderButton->setGeometry(toPixels(ArchiveLayout::OlderButton));
    m_newerButton = pictureButton(this, "newerButton", "next", tr("Look for more recently deleted notes"));
    m_newerButton->setGeometry(toPixels(ArchiveLayout::NewerButton));
    m_recoverButton = pictureButton(this, "recoverButton", "recover", tr("Recover this deleted note"));
    m_recoverButton->setGeometry(toPixels(ArchiveLayout::RecoverButton));
    m_emptyButton = pictureButton(this, "emptyButton", "empty", emptyTip);
    m_emptyButton->setGeometry(toPixels(ArchiveLayout::EmptyButton));
    m_exitButton = pictureButton(this, "exitButton", "exit", tr("Exit the note recovery window"));
    m_exitButton->setGeometry(toPixels(ArchiveLayout::ExitButton));

    m_deletedOnLabel = new ClickableLabel(this);
    m_deletedOnLabel->setGeometry(toPixels(ArchiveLayout::DeletedOnLabel));
    m_deletedOnLabel->setText(noRecordText());
    // Named by its text, so that the date is read out and a new one is announced.
    m_deletedOnLabel->setObjectName(QStringLiteral("deletedOnLabel"));

    m_text = new NoteTextEdit(this);
    m_text->setGeometry(toPixels(ArchiveLayout::Text));
    m_text->setFont(toFont(ArchiveLayout::TextFont));
    m_text->setBaseColor(Qt::white);
    describeControl(m_text, QStringLiteral("text"), QString(), tr("Deleted note"));

    // The choices lie above the text box; the slots' buttons are made when first offered.
    m_slotChoices[0] = new HoverButton(QStringLiteral("0"), this);
    m_slotChoices[0]->setGeometry(toPixels(ArchiveLayout::SlotChoice));
    describeControl(m_slotChoices[0], QStringLiteral("slotChoice1"),
                    tr("Select the note number in which to place the recovered note"));
    m_slotChoices[0]->hide();
    connect(m_slotChoices[0], &QPushButton::clicked, this, [this] { onSlotChosen(0); });

    m_confirmEmptyButton = new HoverButton(tr("All"), this);
    m_confirmEmptyButton->setGeometry(toPixels(ArchiveLayout::ConfirmEmpty));
    describeControl(m_confirmEmptyButton, QStringLiteral("confirmEmptyButton"), emptyTip,
                    tr("Empty the whole archive"));
    m_confirmEmptyButton->hide();

    connect(m_olderButton, &QPushButton::clicked, this, &ArchiveWindow::onOlderClicked);
    connect(m_newerButton, &QPushButton::clicked, this, &ArchiveWindow::onNewerClicked);
    connect(m_recoverButton, &QPushButton::clicked, this, &ArchiveWindow::onRecoverClicked);
    connect(m_emptyButton, &QPushButton::clicked, this, &ArchiveWindow::onEmptyClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_confirmEmptyButton, &QPushButton::clicked, this, &ArchiveWindow::onEmptyConfirmed);
    connect(m_deletedOnLabel, &ClickableLabel::clicked, this, &ArchiveWindow::hideChoices);
    connect(m_text, &NoteTextEdit::clicked, this, &ArchiveWindow::hideChoices);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (choicesShown())
            hideChoices();
        else
            close();
    });
    setKeyboardOrder();

    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &ArchiveWindow::openFind);
    // With the field closed, F3 goes on with the word it holds.
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, this, [this] { m_find ? stepToMatch(Step::Next) : openFind(); });
    auto *findPrevious = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(findPrevious, &QShortcut::activated, this, [this] { m_find ? stepToMatch(Step::Previous) : openFind(); });
    m_findTimer.setInterval(0);
    connect(&m_findTimer, &QTimer::timeout, this, &ArchiveWindow::onFindStep);

    m_newerButton->setEnabled(false);
    showRecord();
    // The folder's watch tells of every change of the archive (a deletion here or on another
    // machine, a recovery, a sync, an editor), a burst of them once.
    if (core::FolderWatcher *watcher = m_slots.watcher())
        connect(watcher, &core::FolderWatcher::archiveChanged, this, &ArchiveWindow::onArchiveChanged);
}

QString ArchiveWindow::noRecordText()
{
    return tr("There is no record of any deleted notes");
}

void ArchiveWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        announceRecord();
}

QString ArchiveWindow::recordDescription() const
{
    if (m_shownKey)
        return tr("Deleted note %1: %2", "its place in the archive, newest first; the date line")
            .arg(m_position)
            .arg(m_deletedOnLabel->text());
    return m_deletedOnLabel->text();
}

void ArchiveWindow::announceRecord()
{
    desktop::announce(this, recordDescription());
}

FindPopup *ArchiveWindow::findPopup() const
{
    return m_find;
}

void ArchiveWindow::openFind()
{
    if (!m_find) {
        m_find = new FindPopup(this);
        connect(m_find, &FindPopup::wordChanged, this, &ArchiveWindow::onFindWordChanged);
        connect(m_find, &FindPopup::nextWanted, this, [this] { stepToMatch(Step::Next); });
        connect(m_find, &FindPopup::previousWanted, this, [this] { stepToMatch(Step::Previous); });
    }
    hideChoices();
    m_find->popUp();
}

void ArchiveWindow::onFindWordChanged(const QString &word)
{
    m_search.start(word);
    m_waiting = Step::None;
    if (m_search.isDone()) {
        m_findTimer.stop();
        m_find->showFound(QString(), false);
        return;
    }
    // The newest record that holds it is shown as soon as it is found; the count follows.
    m_waiting = Step::First;
    m_find->showFound(tr("Looking…"), false);
    m_findTimer.start();
    onFindStep();
}

void ArchiveWindow::onFindStep()
{
    const bool more = m_search.step(m_findPiece);
    if (!more)
        m_findTimer.stop();
    if (m_waiting != Step::None)
        stepToMatch(m_waiting);
    else if (m_find)
        m_find->showFound(foundText(), !more);
}

void ArchiveWindow::stepToMatch(Step step)
{
    if (!m_find || m_find->word().isEmpty())
        return;
    const QList<int> &found = m_search.found();
    const bool done = m_search.isDone();
    std::optional<int> to;
    switch (step) {
    case Step::None: return;
    case Step::First:
        if (!found.isEmpty())
            to = found.first();
        else if (done)
            to = 0;
        break;
    case Step::Next: {
        const auto after = std::upper_bound(found.begin(), found.end(), m_position);
        if (after != found.end())
            to = *after;
        else if (done) // from the oldest, round to the newest
            to = found.isEmpty() ? 0 : found.first();
        break;
    }
    case Step::Previous: {
        const auto at = std::lower_bound(found.begin(), found.end(), m_position);
        if (at != found.begin())
            to = *(at - 1);
        else if (done) // from the newest, round to the oldest
            to = found.isEmpty() ? 0 : found.last();
        break;
    }
    }
    if (!to) {
        // Not found yet: shown once the search comes to it.
        m_waiting = step;
        m_find->showFound(found.isEmpty() ? tr("Looking…") : foundText(), false);
        return;
    }
    m_waiting = Step::None;
    if (*to == 0) {
        m_find->showFound(tr("Not found"), true);
        return;
    }
    showMatch(*to);
}

void ArchiveWindow::showMatch(int position)
{
    hideChoices();
    m_position = position;
    m_olderButton->setEnabled(true);
    m_newerButton->setEnabled(m_position > 1);
    showRecord();
    // The match itself selected in the text, where it is seen at once.
    const QString shown = m_text->document()->toRawText();
    const core::FoundSpan span = core::WordFinder(m_find->word()).firstIn(shown);
    if (span.isFound()) {
        QTextCursor cursor(m_text->document());
        cursor.setPosition(int(span.from));
        cursor.setPosition(int(span.from + span.length), QTextCursor::KeepAnchor);
        m_text->setTextCursor(cursor);
        m_text->ensureCursorVisible();
    }
    m_find->keepKeyboard();
    m_find->showFound(foundText(), false);
    desktop::announce(m_find, tr("%1. %2", "the match's place among the matches; the record on show")
                                  .arg(foundText(), recordDescription()));
}

QString ArchiveWindow::foundText() const
{
    const QList<int> &found = m_search.found();
    const bool done = m_search.isDone();
    if (found.isEmpty())
        return done ? tr("Not found") : tr("Looking…");
    const auto at = std::lower_bound(found.begin(), found.end(), m_position);
    if (at == found.end() || *at != m_position)
        return done ? tr("%1 found", "how many records hold the word").arg(found.size())
                    : tr("%1 found so far", "how many records hold the word").arg(found.size());
    const qsizetype k = at - found.begin() + 1;
    return done ? tr("Match %1 of %2").arg(k).arg(found.size()) : tr("Match %1 of %2 so far").arg(k).arg(found.size());
}

void ArchiveWindow::onArchiveChanged()
{
    // A search that had come to its end looks again; one under way begins again by itself.
    if (m_find && !m_find->word().isEmpty() && m_search.isDone()) {
        m_search.start(m_find->word());
        m_findTimer.start();
    }
    // The shown record where it is now, the nearest to where it was: what the user reads (and may
    // have edited for a recovery) stays; only its place and the arrows change. The file is walked
    // a record at a time, whatever its size.
    int records = 0;
    int found = -1;
    const core::FileWalk walked =
        core::walkRecordFile(core::archiveFilePath(m_slots.folder()), [&](qint64, QByteArrayView record) {
            if (m_shownKey) {
                core::ShownNote candidate;
                core::readRecords(record, 1, &candidate);
                if (m_shownKey->matches(candidate) &&
                    (found < 0 || std::abs(records + 1 - m_position) < std::abs(found + 1 - m_position)))
                    found = records;
            }
            ++records;
            return true;
        });
    if (walked.opened.status == core::ReadResult::Status::Missing) {
        // Emptied or taken away elsewhere: nothing is left to show or recover.
        hideChoices();
        m_position = 1;
        m_shownKey.reset();
        m_deletedOnLabel->setText(noRecordText());
        m_text->setText(QString());
        showRecord();
        return;
    }
    if (walked.opened.status != core::ReadResult::Status::Read || walked.walk.end == core::RecordWalk::End::ReadFailed)
        return; // unreadable for now: the next change tells
    m_recoverButton->setEnabled(true);
    m_emptyButton->setEnabled(true);
    if (found >= 0) {
        m_position = found + 1;
        const bool oldest = found == records - 1 && walked.walk.end == core::RecordWalk::End::FileEnd;
        m_newerButton->setEnabled(m_position > 1);
        m_olderButton->setEnabled(!oldest);
        return;
    }
    // Gone: the record that now stands in its place, or the oldest one.
    hideChoices();
    m_position = std::clamp(m_position, 1, std::max(1, records));
    m_newerButton->setEnabled(m_position > 1);
    m_olderButton->setEnabled(true);
    showRecord();
}

bool ArchiveWindow::choicesShown() const
{
    return m_confirmEmptyButton->isVisible() ||
           std::any_of(m_slotChoices.begin(), m_slotChoices.end(), [](const HoverButton *b) { return b && b->isVisible(); });
}

void ArchiveWindow::setKeyboardOrder()
{
    // Each choice under the button that offers it; the slots' buttons are made when first offered,
    // and would otherwise come after the text.
    QList<QWidget *> order{m_olderButton, m_newerButton, m_recoverButton};
    for (HoverButton *choice : m_slotChoices)
        if (choice)
            order << choice;
    order << m_emptyButton << m_confirmEmptyButton << m_exitButton << m_text;
    chainTabOrder(order);
}

void ArchiveWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        hideChoices();
}

void ArchiveWindow::showRecord()
{
    core::ShownNote shown;
    shown.record = m_shownRecord;
    const core::ReadOutcome outcome = m_reader.read(m_position, &shown);
    if (outcome.noFile) {
        m_olderButton->setEnabled(false);
        m_newerButton->setEnabled(false);
        m_recoverButton->setEnabled(false);
        m_emptyButton->setEnabled(false);
        m_shownKey.reset();
        return;
    }
    if (shown.deletionLine)
        m_deletedOnLabel->setText(tr("This note was deleted on %1").arg(*shown.deletionLine));
    m_shownRecord = shown.record;
    if (shown.text)
        m_text->setText(*shown.text);
    if (outcome.readError || outcome.noFile) {
        colorRecord();
        m_olderButton->setEnabled(false);
        m_position = m_position - 1;
        m_shownKey.reset(); // a mix of records, which no record of a changed file is
        return;
    }
    m_shownKey = ShownKey{shown.deletionLine.value_or(QString()), shown.record, shown.text.value_or(QString())};
    if (outcome.atEnd)
        m_olderButton->setEnabled(false);
    colorRecord();
}

void ArchiveWindow::colorRecord()
{
    const double c = m_shownRecord.color;
    if (c >= 0 && c <= 7 && c == std::floor(c))
        m_text->setBaseColor(palette::noteColor(static_cast<int>(c)));
}

void ArchiveWindow::hideChoices()
{
    for (auto *b : m_slotChoices)
        if (b)
            b->hide();
    m_confirmEmptyButton->hide();
}

void ArchiveWindow::onOlderClicked()
{
    hideChoices();
    m_newerButton->setEnabled(true);
    m_position = m_position + 1;
    showRecord();
    announceRecord();
}

void ArchiveWindow::onNewerClicked()
{
    hideChoices();
    m_olderButton->setEnabled(true);
    if (m_position > 1) {
        m_position = m_position - 1;
        showRecord();
    }
    if (m_position == 1)
        m_newerButton->setEnabled(false);
    announceRecord();
}

bool ArchiveWindow::isFree(int slot) const
{
    return !m_slots.hasNote(slot) && !(m_isNoteOpen && m_isNoteOpen(slot));
}

void ArchiveWindow::onRecoverClicked()
{
    hideChoices();
    // Nothing could be read (an empty or damaged archive): there is no note to put back.
    if (m_position < 1)
        return;
    const QRect first = m_slotChoices[0]->geometry();
    bool made = false;
    int k = 1;
    for (int slot = 0; slot < core::NoteCount; ++slot) {
        if (!isFree(slot))
            continue;
        HoverButton *&choice = m_slotChoices[slot];
        if (slot > 0) {
            if (!choice) {
                choice = new HoverButton(this);
                describeControl(choice, QStringLiteral("slotChoice%1").arg(core::numberOf(slot)), m_slotChoices[0]->toolTip());
                choice->hide();
                connect(choice, &QPushButton::clicked, this, [this, slot] { onSlotChosen(slot); });
                made = true;
            }
            choice->setGeometry(first.translated(0, desktop::px(ArchiveLayout::SlotChoice.height * (k - 1))));
            choice->raise();
        }
        choice->setText(QString::number(core::numberOf(slot)));
        choice->setAccessibleName(tr("Note %1").arg(core::numberOf(slot)));
        ++k;
        choice->show();
    }
    if (made)
        setKeyboardOrder();
}

void ArchiveWindow::onSlotChosen(int slot)
{
    // The numbers were offered a while ago: the note may have been opened or saved since.
    if (!isFree(slot)) {
        desktop::showFailure(this, tr("Note %1 is in use now, so the deleted note was not put there. "
                                      "Choose another number.")
                                       .arg(core::numberOf(slot)));
        onRecoverClicked();
        return;
    }
    // Values an edited archive holds beyond 16 bits are held at the nearest bound.
    core::NoteRecord r;
    r.color = core::clampToInt16(m_shownRecord.color);
    r.size = m_shownRecord.size;
    r.importance = core::clampToInt16(m_shownRecord.importance);
    r.left = core::clampToInt16(m_shownRecord.left);
    r.top = m_shownRecord.top;
    const core::FileResult saved = m_slots.recover(slot, r, m_text->text());
    if (!saved) {
        desktop::showFailure(
            this, tr("The note could not be recovered into note %1.\n\n%2").arg(core::numberOf(slot)).arg(saved.error));
        return;
    }
    close();
}

void ArchiveWindow::onEmptyClicked()
{
    hideChoices();
    m_confirmEmptyButton->show();
}

void ArchiveWindow::onEmptyConfirmed()
{
    const core::FileResult result = core::emptyArchive(m_slots.folder());
    if (!result) {
        desktop::showFailure(this, tr("The archive could not be emptied.\n\n%1").arg(result.error));
        return;
    }
    emit emptied();
    close();
}

} // namespace ui
