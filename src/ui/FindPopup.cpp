#include "ui/FindPopup.h"

#include "desktop/ScreenReader.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

namespace ui {

// A window of its own above the owner and the notes rather than a Qt::Popup, which a note that
// the field opens would close.
FindPopup::FindPopup(QWidget *owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(owner)
{
    setObjectName(QStringLiteral("findPopup"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAccessibleName(tr("Find"));
    setWindowTitle(tr("Find"));
    setFont(owner->font());

    m_field = new QLineEdit(this);
    describeControl(m_field, QStringLiteral("findField"), QString(), tr("Find"));
    m_field->setAccessibleDescription(tr("Enter or F3: the next match; Shift+Enter or Shift+F3: the previous one; "
                                         "Escape: close"));
    m_field->setPlaceholderText(tr("Find"));
    m_field->setClearButtonEnabled(false);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FindPopup::wordChanged);

    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("findFound"));
    m_found->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000 of 0000000 so far")) / 2);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(6);
    row->addWidget(m_field, 1);
    row->addWidget(m_found);
}

void FindPopup::popUp()
{
    const QRect frame = m_owner->frameGeometry();
    resize(qMax(frame.width(), 260), sizeHint().height());
    QPoint at(frame.left(), frame.bottom() + 1);
    if (const QScreen *screen = m_owner->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom() + 1)
            at.setY(frame.top() - height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    }
    move(at);
    show();
    raise();
    activateWindow();
    m_field->setFocus(Qt::PopupFocusReason);
    m_field->selectAll();
}

QString FindPopup::word() const
{
    return m_field->text();
}

void FindPopup::setWord(const QString &word)
{
    m_field->setText(word);
}

void FindPopup::showFound(const QString &text, bool tell)
{
    m_found->setText(text);
    m_found->setAccessibleName(text);
    if (tell && !text.isEmpty())
        desktop::announce(m_field, text);
}

QString FindPopup::foundText() const
{
    return m_found->text();
}

void FindPopup::keepKeyboard()
{
    if (isVisible() && !m_field->hasFocus())
        m_field->setFocus(Qt::OtherFocusReason);
}

bool FindPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool back = key->modifiers() & Qt::ShiftModifier;
    const bool ours = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F3 ||
                      key->key() == Qt::Key_Escape;
    // The owner's shortcuts (its Escape, its F3) reach a tool window's keys first; these are the field's.
    if (event->type() == QEvent::ShortcutOverride) {
        if (ours)
            key->accept();
        return ours;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        if (back)
            emit previousWanted();
        else
            emit nextWanted();
        return true;
    case Qt::Key_Escape:
        close();
        m_owner->activateWindow();
        return true;
    default: return QFrame::eventFilter(watched, event);
    }
}

void FindPopup::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // As a pop-up does, it goes when the keyboard goes elsewhere (a click into a note).
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            m_wasActive = true;
        else if (m_wasActive && isVisible())
            close();
    }
}

void FindPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    const bool hadKeyboard = m_wasActive;
    m_wasActive = false;
    emit closed();
    // The keyboard back to the window it was opened from.
    if (hadKeyboard && m_owner->isVisible() && !QApplication::activeWindow())
        m_owner->activateWindow();
}

} // namespace ui
