#include "ui/NoteWindow.h"

#include "core/find/WordFinder.h"

#include "core/notes/NoteFile.h"
#include "core/journal/NoteJournal.h"
#include "core/notes/NoteSlots.h"
#include "core/files/NumberText.h"
#include "core/files/ShownPath.h"
#include "desktop/Messages.h"
#include "desktop/Pictures.h"
#include "desktop/ScreenReader.h"
#include "desktop/Screens.h"
#include "desktop/Shell.h"
#include "desktop/Units.h"
#include "desktop/WindowHints.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/NoteChoices.h"
#include "ui/NoteMail.h"
#include "ui/NoteDrag.h"
#include "ui/NoteDue.h"
#include "ui/NoteGeometry.h"
#include "ui/Palette.h"
#include "ui/TypingAccount.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/HoverButton.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/NoteTextEdit.h"
#include "ui/widgets/UnsafeMark.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QShortcut>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QTextDocument>
#include <QTimer>

namespace ui {

namespace {
void setPicture(QPushButton *button, const char *name, QSize iconSize)
{
    button->setIcon(desktop::picture(name));
    button->setIconSize(iconSize);
}
} // namespace

NoteWindow::NoteWindow(core::NoteSlots &noteSlots, int slot, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_slots(noteSlots), m_slot(slot)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("note%1").arg(core::numberOf(slot)));
    desktop::readAsFrame(this);
    setWindowTitle(QString());
    // The window and its text box go by the note's number.
    const QString name = tr("Note %1").arg(core::numberOf(slot));
    setAccessibleName(name);
    // A note is rarely the active window, and its controls are known by their tips.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFont(toFont(ControlFont));
    setWindowIcon(desktop::windowPicture("note"));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Topmost and shown without activation; the window is mapped by showOnTop once it has been
    // placed, so the desktop never sees it at the interim 10 x 10 at 0, 0.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setGeometry(0, 0, 10, 10);

    m_colorButton = new HoverButton(this);
    placeOnNote(m_colorButton, NoteLayout::ColorButton);
    setPicture(m_colorButton, "color", QSize(22, 22));
    describeControl(m_colorButton, QStringLiteral("colorButton"), tr("Select the background color of this note"));

    m_sizeButton = new HoverButton(this);
    placeOnNote(m_sizeButton, NoteLayout::SizeButton);
    setPicture(m_sizeButton, "size", QSize(22, 22));
    describeControl(m_sizeButton, QStringLiteral("sizeButton"), tr("Select the size of this note"));

    m_numberLabel = new ClickableLabel(this);
    placeOnNote(m_numberLabel, NoteLayout::NumberLabel);
    m_numberLabel->setText(QString::number(core::numberOf(slot)));
    m_numberLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_numberLabel->setFont(toFont(NoteLayout::NumberFont));
    {
        // The shadow grey of the design, darkened where it would be too faint to read on the
        // window's face.
        QPalette pal = m_numberLabel->palette();
        const QColor face = pal.color(QPalette::Window);
        pal.setColor(QPalette::WindowText, palette::withContrast(QApplication::palette().color(QPalette::Dark), face, 4.5));
        m_numberLabel->setPalette(pal);
    }
    describeControl(m_numberLabel, QStringLiteral("numberLabel"), tr("Click and hold to move this note"),
                    m_numberLabel->text());
    m_numberLabel->setFocusPolicy(Qt::NoFocus);

    m_deleteButton = new HoverButton(this);
    placeOnNote(m_deleteButton, NoteLayout::DeleteButton);
    setPicture(m_deleteButton, "delete", QSize(22, 22));
    describeControl(m_deleteButton, QStringLiteral("deleteButton"), tr("Delete this note"));

    m_saveButton = new HoverButton(this);
    placeOnNote(m_saveButton, NoteLayout::SaveButton);
    setPicture(m_saveButton, "save", QSize(22, 22));
    describeControl(m_saveButton, QStringLiteral("saveButton"), tr("Save this note"));

    // Shown only while the journal cannot write this note's typing: small, as nothing is lost yet
    // and nothing needs an answer, but there for as long as a crash would lose the typing.
    m_unsafeMark = new UnsafeMark(this);
    placeOnNote(m_unsafeMark, NoteLayout::UnsafeMark);
    describeControl(m_unsafeMark, QStringLiteral("journalFailedMark"),
                    tr("What you typed here is not yet safe from a crash: it cannot be written to the disk. "
                       "Memovane keeps trying; saving the note keeps it safe."));
    m_unsafeMark->hide();

    m_text = new NoteTextEdit(this);
    placeOnNote(m_text, NoteLayout::Text);
    m_text->setFont(toFont(NoteLayout::TextFont));
    m_text->setBaseColor(palette::noteColor(0));
    describeControl(m_text, QStringLiteral("text"), QString(), name);

    m_typing = new TypingAccount(m_slots, m_slot, m_text->document(), this);
    connect(m_text, &NoteTextEdit::fillPieceGoingIn, this, &NoteWindow::onFillPiece);
    connect(m_text, &NoteTextEdit::filled, this, &NoteWindow::onFilled);
    // The journal's whole text, asked for later, is the whole note's.
    m_typing->setBeforeWholeText([text = QPointer<NoteTextEdit>(m_text)] {
        if (text)
            text->finishFill();
    });
    connect(m_typing, &TypingAccount::unsavedChanged, this, [this] { emit unsavedChanged(m_slot); });
    connect(m_text, &QPlainTextEdit::textChanged, this, &NoteWindow::onTextChanged);
    // Told after the watch's pass is over, not from within it.
    connect(&m_slots, &core::NoteSlots::removedOutside, this, [this](int removedSlot) {
        if (removedSlot == m_slot)
            tellRemovedOutside();
    }, Qt::QueuedConnection);
    connect(m_text, &NoteTextEdit::clicked, this, [this] { hidePopups(); });
    connect(m_numberLabel, &ClickableLabel::clicked, this, [this] { hidePopups(); });
    m_drag = new NoteDrag(this, m_numberLabel, [this] { storePosition(); });
    m_due = new NoteDue(this, m_numberLabel, slot);
    connect(m_drag, &NoteDrag::numberDragStarted, this, &NoteWindow::numberDragStarted);
    connect(m_drag, &NoteDrag::numberDragEnded, this, &NoteWindow::numberDragEnded);
    connect(m_colorButton, &QPushButton::clicked, this, &NoteWindow::onColorClicked);
    connect(m_sizeButton, &QPushButton::clicked, this, &NoteWindow::onSizeClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &NoteWindow::onDeleteClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &NoteWindow::onSaveClicked);

    m_choices = new NoteChoices(this, {m_text, m_colorButton, m_sizeButton, m_deleteButton, m_saveButton});
    connect(m_choices, &NoteChoices::colorChosen, this, &NoteWindow::onColorChosen);
    connect(m_choices, &NoteChoices::sizeChosen, this, &NoteWindow::onSizeChosen);
    connect(m_choices, &NoteChoices::importanceChosen, this, &NoteWindow::onImportanceChosen);
    connect(m_choices, &NoteChoices::deleteConfirmed, this, &NoteWindow::onDeleteConfirmed);
    connect(m_choices, &NoteChoices::emailClicked, this, &NoteWindow::onEmailClicked);

    // The text box first, so it has the keyboard focus when the window opens.
    chainTabOrder({m_text, m_colorButton, m_sizeButton, m_deleteButton, m_saveButton});
    m_text->setFocus();

    // A long text is put into its box once the window is on screen: the box stays hidden until
    // then, so no frame shows a text that is not the note's.
    m_fillPending = true;
    if (m_slots.savedSize(slot) > core::LongNoteBytes) {
        m_text->hide();
        m_saveButton->setEnabled(true);
    } else {
        fillText();
    }
    applyRecord();
}

void NoteWindow::fillText()
{
    if (!m_fillPending)
        return;
    m_fillPending = false;
    // A long note's file is read now; changed since its record was read, it brings its own.
    const core::NoteRecord shown = m_slots.record(m_slot);
    const QByteArray longFile = m_slots.longSavedFile(m_slot);
    QString text = longFile.isNull() ? m_slots.savedText(m_slot) : QString();
    if (!(m_slots.record(m_slot) == shown))
        applyRecord();
    // Shown while still empty, in the same turn as its text goes in, so no frame shows it empty:
    // its width is taken now, and a long text is not laid out again line by line once it is in.
    const bool reveal = m_text->isHidden();
    if (reveal)
        m_text->show();
    if (longFile.isNull()) {
        // The typing from now on begins from the file as read for this text.
        m_typing->beginFromFile();
        // The saved text going in is no change to journal.
        m_typing->setFilling(true);
        m_text->setText(std::move(text));
        m_typing->setFilling(false);
        m_typing->markSaved();
        m_saveButton->setEnabled(!m_text->document()->isEmpty());
    } else {
        // A long text goes in between events: its first lines show now, and the typing may begin
        // meanwhile. Its version for the journal is taken a piece at a time beside it; whatever
        // needs the whole text or that version first (a save, the journal) finishes the fill.
        m_fillVersion.emplace(QCryptographicHash::Sha256);
        m_versionedBytes = 0;
        m_fillFile = longFile;
        m_typing->setFilling(true);
        m_text->startFileText(longFile, longFile.size() - core::noteTextBytes(longFile).size());
        m_typing->setFilling(false);
        if (m_text->isFilling())
            m_typing->markSaved();
    }
    if (reveal) {
        m_text->setFocus();
        update();
    }
}

void NoteWindow::onFillPiece(bool going)
{
    m_typing->setFilling(going);
    if (going || !m_fillVersion)
        return;
    // The record's bytes before the text, then the text's as they went in.
    const qsizetype upTo = m_text->isFilling() ? m_text->filledBytes() : m_fillFile.size();
    m_fillVersion->addData(QByteArrayView(m_fillFile).sliced(m_versionedBytes, upTo - m_versionedBytes));
    m_versionedBytes = upTo;
}

void NoteWindow::onFilled()
{
    if (m_fillVersion) {
        m_typing->beginFromVersion(m_fillVersion->result().toHex());
        m_fillVersion.reset();
        m_fillFile = QByteArray();
    }
    m_typing->takeFilled();
}

void NoteWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After a pause that lets the map requests leave for the server.
    if (m_fillPending)
        QTimer::singleShot(10, this, &NoteWindow::fillText);
}

NoteWindow::~NoteWindow()
{
    // The journal may still have to ask for the text, which goes with this window.
    m_typing->settle();
}

void NoteWindow::changeEvent(QEvent *event)
{
    // The keys are window shortcuts, which only an active window is given: made the first time the
    // note becomes active, not for each of the notes that open at start and may never be.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        addShortcuts();
    QWidget::changeEvent(event);
}

void NoteWindow::addShortcuts()
{
    if (m_shortcutsMade)
        return;
    m_shortcutsMade = true;
    const auto add = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::Key_Escape), [this] {
        // As a click beside the pop-up would: it closes, and a first click on save is let go.
        hidePopups();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveWithImportance(std::nullopt); });
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    for (int i = 0; i < 4; ++i)
        add(QKeySequence(Qt::CTRL | digits[i]), [this, i] { saveWithImportance(i); });
    add(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { emit barWanted(m_slot); });
    add(QKeySequence(Qt::Key_F6), [this] { emit nextWindowWanted(m_slot); });
}

void NoteWindow::saveWithImportance(std::optional<int> importance)
{
    if (!m_saveButton->isEnabled())
        return;
    if (importance) {
        onImportanceChosen(*importance);
        return;
    }
    hidePopups();
    saveAndClose();
}

QString NoteWindow::text() const
{
    const_cast<NoteWindow *>(this)->fillText();
    return m_text->text();
}

bool NoteWindow::holdsWord(core::WordFinder &finder) const
{
    // What equals the file is looked for there, without the text box's copy of a long note.
    if (m_fillPending || !m_text->document()->isModified())
        return m_slots.savedTextHolds(m_slot, finder);
    // One pass over the document's own characters; its block ends are paragraph separators, which
    // no word holds.
    return finder.isIn(m_text->document()->toRawText());
}

void NoteWindow::setText(const QString &text)
{
    fillText();
    m_text->setText(text);
    // Replacing the document clears its modified state; whether this is the saved text is
    // decided as for typing.
    m_text->document()->setModified(true);
    m_typing->replaced();
}

void NoteWindow::showOnTop()
{
    desktop::showTopmostWithoutFocus(this);
    // A note shown later would cover the messages, which are above the notes.
    desktop::raiseMessages();
}

void NoteWindow::showWithKeyboard()
{
    desktop::showTopmostWithFocus(this);
    takeKeyboard();
}

void NoteWindow::takeKeyboard()
{
    raise();
    desktop::raiseMessages();
    activateWindow();
    if (!focusWidget())
        m_text->setFocus(Qt::ActiveWindowFocusReason);
}

void NoteWindow::applyRecord()
{
    applyGeometry();
    applyColor();
}

void NoteWindow::applyGeometry()
{
    // A size beyond the three is shown as the small one; the record keeps it until one is chosen.
    core::NoteRecord shown = m_slots.record(m_slot);
    std::optional<NoteGeometry> g = noteGeometry(shown);
    if (!g) {
        shown.size = 0;
        g = noteGeometry(shown);
    }
    m_text->resize(g->text);
    // The record keeps the wished place; only a move by the user changes it.
    m_placedAt = desktop::placeOnScreens(g->window);
    setGeometry(QRect(m_placedAt, g->window.size()));
}

void NoteWindow::applyColor()
{
    const int color = m_slots.record(m_slot).color;
    if (core::isNoteColor(color))
        m_text->setBaseColor(palette::noteColor(color));
}

void NoteWindow::hidePopups(bool keepingSave)
{
    if (!keepingSave)
        m_savePending = false;
    m_choices->hideAll();
}

core::FileResult NoteWindow::save()
{
    const core::NoteWriteResult result = m_slots.save(m_slot, text());
    // Told once the window is done with the save, also after a failure.
    m_outsideArchived = m_outsideArchived || result.otherVersionArchived;
    if (!result.keptAside.isEmpty())
        m_keptAside = result.keptAside;
    // A failed save keeps the journal: it still holds the only copy of the typing.
    if (result) {
        m_typing->markSaved();
        discardJournal();
    }
    return result;
}

void NoteWindow::setJournal(core::NoteJournal *journal)
{
    if (m_typing->journal())
        disconnect(m_typing->journal(), nullptr, this, nullptr);
    m_typing->setJournal(journal);
    // The typing in this window begins from the file as the slot holds it now (for a text still
    // to come, from the file it is read from).
    if (!m_fillPending)
        m_typing->beginFromFile();
    m_unsafeMark->setVisible(journal && journal->isAtRisk(m_slot));
    if (journal)
        connect(journal, &core::NoteJournal::atRiskChanged, this, [this](int slot, bool atRisk) {
            if (slot == m_slot)
                m_unsafeMark->setVisible(atRisk);
        });
    journalChange();
}

void NoteWindow::setDueTimes(core::DueTimes *due)
{
    m_due->setDueTimes(due);
}

void NoteWindow::restore(const core::NoteRecord &record, const QString &text)
{
    fillText();
    m_slots.setRecord(m_slot, record);
    applyRecord();
    // Brought back, the typing began from the version its journal named (NoteSlots::typingBeganFrom).
    m_typing->beginFromFile();
    m_text->setText(text);
    // The cursor at the end, where the typing stopped.
    m_text->moveCursor(QTextCursor::End);
    m_typing->restored(text, m_slots.savedText(m_slot));
}

bool NoteWindow::holdsUnsavedChange() const
{
    if (m_fillPending)
        return !(m_slots.record(m_slot) == m_slots.savedRecord(m_slot));
    return m_typing->differsFromDisk();
}

void NoteWindow::discardJournal()
{
    m_typing->letGo();
}

core::FileResult NoteWindow::archiveUnsavedTyping()
{
    if (m_fillPending || !m_text->document()->isModified())
        return {};
    const QString typed = m_text->text();
    if (typed.isEmpty() || typed == m_slots.savedText(m_slot))
        return {};
    return m_slots.archiveTyping(m_slot, typed);
}

void NoteWindow::journalChange()
{
    // The journal takes a text still to come in with the record.
    if (m_typing->journal() && m_fillPending && !(m_slots.record(m_slot) == m_slots.savedRecord(m_slot)))
        fillText();
    m_typing->account();
}

void NoteWindow::saveAndClose()
{
    const core::FileResult result = save();
    if (!result) {
        desktop::showFailure(this, tr("Note %1 could not be saved.\n\n%2\n\n"
                                      "The note stays open, so nothing you typed is lost.")
                                       .arg(core::numberOf(m_slot))
                                       .arg(result.error));
        return;
    }
    tellOutsideVersionArchived(false);
    emit closedItself(m_slot);
    close();
}

void NoteWindow::tellOutsideVersionArchived(bool deleted)
{
    if (!m_keptAside.isEmpty()) {
        desktop::showMessage(this, tr("Memovane"),
                             tr("A version of note %1 larger than any note came in as it was written. It is kept "
                                "whole in \"%2\", where no sync tool removes it.")
                                 .arg(core::numberOf(m_slot))
                                 .arg(core::shownPath(std::exchange(m_keptAside, QString()))),
                             QMessageBox::Information);
    }
    if (!m_outsideArchived)
        return;
    m_outsideArchived = false;
    // Another machine only where a sync tool brings the files; otherwise a program here wrote it.
    const bool synced = m_slots.isSynced();
    QString text;
    if (synced)
        text = deleted ? tr("Note %1 was changed on another machine since you opened it. That version is in the archive "
                            "of deleted notes (the bar's archive button), so nothing is lost.")
                       : tr("Note %1 was changed on another machine since you opened it. That version is in the archive "
                            "of deleted notes (the bar's archive button), so nothing is lost; this note now holds what "
                            "you saved.");
    else
        text = deleted ? tr("Note %1 was changed outside Memovane since you opened it. That version is in the archive "
                            "of deleted notes (the bar's archive button), so nothing is lost.")
                       : tr("Note %1 was changed outside Memovane since you opened it. That version is in the archive "
                            "of deleted notes (the bar's archive button), so nothing is lost; this note now holds what "
                            "you saved.");
    desktop::showMessage(this, tr("Memovane"), text.arg(core::numberOf(m_slot)),
                         QMessageBox::Information);
}

void NoteWindow::tellRemovedOutside()
{
    const QString text =
        m_slots.isSynced()
            ? tr("Note %1 was deleted on another machine; the archive of deleted notes there holds it. "
                 "What you see here stays open: save it to keep it as a note again.")
            : tr("The file of note %1 was removed outside Memovane. What you see here stays open: save it to "
                 "keep it as a note again.");
    desktop::showNotice(this, tr("Memovane"), text.arg(core::numberOf(m_slot)), QMessageBox::Information);
}

void NoteWindow::onTextChanged()
{
    m_saveButton->setEnabled(!m_text->document()->isEmpty());
    journalChange();
}

void NoteWindow::onColorClicked()
{
    hidePopups();
    m_choices->showColors(m_slots.record(m_slot).color);
}

void NoteWindow::onColorChosen(int index)
{
    changeRecord([index](core::NoteRecord &r) { r.color = static_cast<qint16>(index); });
    applyColor();
    m_choices->hideColors();
}

void NoteWindow::onSizeClicked()
{
    hidePopups();
    m_choices->showSizes(m_slots.record(m_slot).size);
}

void NoteWindow::onSizeChosen(int index)
{
    changeRecord([index](core::NoteRecord &r) { r.size = static_cast<qint16>(index); });
    hidePopups();
    applyGeometry();
}

void NoteWindow::onSaveClicked()
{
    fillText();
    hidePopups(true);
    if (m_savePending) {
        saveAndClose();
        return;
    }
    m_savePending = true;
    m_choices->showSaveChoices(!m_text->document()->isEmpty());
}

void NoteWindow::onImportanceChosen(int index)
{
    changeRecord([index](core::NoteRecord &r) { r.importance = static_cast<qint16>(index); });
    saveAndClose();
}

void NoteWindow::onDeleteClicked()
{
    hidePopups();
    m_choices->showDeleteConfirmation();
}

void NoteWindow::onDeleteConfirmed()
{
    // The journal goes once the text is in the archive and before the moved file goes: until then
    // the next start finishes the delete with it. Its removal is flushed first, or a power cut could
    // keep the journal and lose the moved file's removal (the journals' folder may be on another
    // file system).
    const core::NoteWriteResult result = m_slots.deleteNote(m_slot, text(), [this] {
        discardJournal();
        if (core::NoteJournal *journal = m_typing->journal())
            journal->flushNow();
    });
    m_outsideArchived = m_outsideArchived || result.otherVersionArchived;
    if (!result.keptAside.isEmpty())
        m_keptAside = result.keptAside;
    if (!result) {
        m_typing->replaced(); // journaled anew, in case the journal went before the file refused to
        desktop::showFailure(this, tr("Note %1 could not be deleted.\n\n%2\n\nThe note stays as it was.")
                                       .arg(core::numberOf(m_slot))
                                       .arg(result.error));
        return;
    }
    // The window is gone from the bar before anything is told: a session that ends while the
    // message is open saves no deleted note back.
    emit closedItself(m_slot);
    hide();
    tellOutsideVersionArchived(true);
    close();
}

void NoteWindow::onEmailClicked()
{
    hidePopups();
    mailNoteText(this, text());
}

void NoteWindow::storePosition()
{
    // The record's 16 bits hold -32768..32767 twips (about 2184 pixels either side of the screen
    // origin); a window beyond that keeps the nearest place the record can hold.
    const QPoint p = pos();
    changeRecord([p](core::NoteRecord &r) {
        r.left = core::clampToInt16(p.x() * desktop::TwipsPerPixel);
        r.top = core::clampToInt16(p.y() * desktop::TwipsPerPixel);
    });
}

void NoteWindow::changeRecord(const std::function<void(core::NoteRecord &)> &change)
{
    core::NoteRecord r = m_slots.record(m_slot);
    change(r);
    if (r == m_slots.record(m_slot))
        return; // a pointer passing over the note moves nothing
    m_slots.setRecord(m_slot, r);
    journalChange();
}

void NoteWindow::closeEvent(QCloseEvent *event)
{
    // A note closes only by saving, deleting, its bar button or the program's end. A request from
    // the desktop (Alt+F4) would leave the bar holding a window that is gone.
    if (event->spontaneous())
        event->ignore();
}

void NoteWindow::paintEvent(QPaintEvent *)
{
    paintDialogFrame(this);
    if (m_fillPending) // the note's colour where its text comes
        QPainter(this).fillRect(m_text->geometry(), m_text->palette().color(QPalette::Base));
}

void NoteWindow::mousePressEvent(QMouseEvent *event)
{
    m_drag->press(event);
}

void NoteWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag->release(event))
        hidePopups();
}

void NoteWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_drag->move(event);
}

void NoteWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move the window manager made (Alt+drag, its Move entry) comes from the window system and
    // is kept as a drag is. The program's own moves (its placing, its drag, which stores the place
    // at the drop) arrive as events of its own, and the window system's echo of them moves nothing.
    if (event->spontaneous() && isVisible() && pos() != m_placedAt && !desktop::isBeingDragged(this))
        storePosition();
}

} // namespace ui
