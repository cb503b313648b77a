#include "desktop/WindowHints.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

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

xcb_connection_t *connection()
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = reply->atom;
    free(reply);
    return a;
}

struct StateAtoms {
    xcb_atom_t state, skipTaskbar, skipPager, desktop;
};

// One connection for the whole run: the names are asked of the server once, not per note.
const StateAtoms &stateAtoms(xcb_connection_t *c)
{
    static const StateAtoms atoms{atom(c, "_NET_WM_STATE"), atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  atom(c, "_NET_WM_STATE_SKIP_PAGER"), atom(c, "_NET_WM_DESKTOP")};
    return atoms;
}

void requestSkipTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const StateAtoms &atoms = stateAtoms(c);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = id;
    ev.type = atoms.state;
    ev.data.data32[0] = 1; // add
    ev.data.data32[1] = atoms.skipTaskbar;
    ev.data.data32[2] = atoms.skipPager;
    ev.data.data32[3] = 1;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

// On a window not mapped yet the state is a property the window manager reads as it takes the
// window on (Qt adds its own states to it when it maps): no request, and none to repeat.
void markSkipTaskbarBeforeMap(xcb_connection_t *c, QWidget *window)
{
    const StateAtoms &atoms = stateAtoms(c);
    const xcb_atom_t states[] = {atoms.skipTaskbar, atoms.skipPager};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()), atoms.state,
                        XCB_ATOM_ATOM, 32, 2, states);
}

// The desktop number that stands for every workspace.
constexpr uint32_t EveryWorkspace = 0xFFFFFFFF;

// Read by the window manager as it takes the window on, like the state above; a mapped window
// asks for it instead, since the window manager then owns the property.
void putOnEveryWorkspace(xcb_connection_t *c, QWidget *window)
{
    const StateAtoms &atoms = stateAtoms(c);
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!window->isVisible()) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1, &EveryWorkspace);
        return;
    }
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = id;
    ev.type = atoms.desktop;
    ev.data.data32[0] = EveryWorkspace;
    ev.data.data32[1] = 1; // from an application
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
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

void flushToServer()
{
    if (xcb_connection_t *c = connection())
        xcb_flush(c);
}

void setSkipTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    if (!window->isVisible()) {
        markSkipTaskbarBeforeMap(c, window);
        return;
    }
    requestSkipTaskbar(window);
    // The window manager may not manage the window yet when it has just been mapped; ask again
    // once it has had time to.
    QPointer<QWidget> guard(window);
    for (int delay : {50, 250})
        QTimer::singleShot(delay, window, [guard] {
            if (guard)
                requestSkipTaskbar(guard);
        });
}

void showTopmostWithoutFocus(QWidget *window)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setSkipTaskbar(window);
    if (xcb_connection_t *c = connection())
        putOnEveryWorkspace(c, window);
    window->show();
}

void showTopmostWithFocus(QWidget *window)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setSkipTaskbar(window);
    window->show();
    window->activateWindow();
}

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
