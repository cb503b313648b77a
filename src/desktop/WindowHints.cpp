#include "desktop/WindowHints.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace desktop {

namespace {
ClientToScreenHook &clientToScreenHook()
{
    static ClientToScreenHook hook;
    return hook;
}
CursorPositionHook &cursorPositionHook()
{
    static CursorPositionHook hook;
    return hook;
}

// A move of our own rather than the window manager's (QWindow::startSystemMove): the release that
// ends it comes to us with the final pointer position, so the code after the drop sees the window
// where it was dropped (with a system move the release arrives before the last move), and it needs
// no window manager. The press's implicit pointer grab keeps the events coming to this program
// wherever the pointer goes, so no grab is taken that could be left on.
class WindowDrag : public QObject {
public:
    WindowDrag(QWidget *window, QPoint pressedAt, std::function<void()> afterDrop)
        : m_window(window), m_start(window->pos()), m_pressedAt(pressedAt), m_afterDrop(std::move(afterDrop))
    {
        connect(window, &QObject::destroyed, this, [this] { finish(false); });
        QCoreApplication::instance()->installEventFilter(this);
    }

    const QWidget *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(const QMouseEvent *event)
    {
        if (m_window)
            m_window->move(m_start + (event->globalPosition().toPoint() - m_pressedAt));
    }
    void finish(bool dropped);

    QPointer<QWidget> m_window;
    QPoint m_start;
    QPoint m_pressedAt;
    std::function<void()> m_afterDrop;
};

WindowDrag *s_drag = nullptr;

bool WindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        follow(mouse);
        if (!(mouse->buttons() & Qt::LeftButton)) // the release went elsewhere
            finish(true);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        follow(mouse);
        if (watched->isWidgetType()) {
            // Taken from the widget, so that the drop is no click.
            finish(true);
            return true;
        }
        // The window's copy goes on, so that Qt ends the press; its widget's copy normally comes
        // right after and ends the move, else the queue does.
        QMetaObject::invokeMethod(this, [this] { finish(true); }, Qt::QueuedConnection);
        return false;
    }
    case QEvent::Hide:
        if (watched == m_window)
            finish(true);
        return false;
    default:
        return false;
    }
}

void WindowDrag::finish(bool dropped)
{
    if (s_drag != this)
        return;
    s_drag = nullptr;
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
    if (dropped && m_window && m_afterDrop)
        m_afterDrop();
}
} // namespace

QPoint clientToScreen(const QWidget *window)
{
    if (clientToScreenHook())
        return clientToScreenHook()(window);
    return window->mapToGlobal(QPoint(0, 0));
}

QPoint cursorPosition()
{
    if (cursorPositionHook())
        return cursorPositionHook()();
    return QCursor::pos();
}

void setClientToScreenHook(ClientToScreenHook hook)
{
    clientToScreenHook() = std::move(hook);
}

void dragWindow(QWidget *window, QPoint pressedAt, std::function<void()> afterDrop)
{
    const bool canMove =
        window && window->isVisible() && !s_drag && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (!canMove) {
        if (afterDrop)
            afterDrop();
        return;
    }
    s_drag = new WindowDrag(window, pressedAt, std::move(afterDrop));
}

bool isBeingDragged(const QWidget *window)
{
    return s_drag && window && s_drag->window() == window;
}

void setCursorPositionHook(CursorPositionHook hook)
{
    clientToScreenHook(); // keep both statics alive in the same order
    cursorPositionHook() = std::move(hook);
}

} // namespace desktop
