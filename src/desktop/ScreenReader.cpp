#include "desktop/ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace desktop {

namespace {

const char NoticeProperty[] = "memovaneNotice";
const char FrameProperty[] = "memovaneReadAsFrame";
const char PendingTextProperty[] = "memovaneNoticeText";

// The notice is shown a moment after the change: a window that takes the focus with the same
// change is read on its activation, and the speech that comes last cuts off what came before.
constexpr int NoticeDelayMs = 400;
// Hidden again after a while, so that a reader going through the window later finds no old notice.
constexpr int NoticeShownMs = 5000;

QAccessibleInterface *interfaceFor(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (widget->property(NoticeProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (widget->isWindow() && widget->property(FrameProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

QWidget *noticeOf(QWidget *window)
{
    for (QObject *child : window->children())
        if (child->isWidgetType() && child->property(NoticeProperty).toBool())
            return static_cast<QWidget *>(child);
    auto *notice = new QWidget;
    // Marked before it has a parent, so that its first interface is already the notice's.
    notice->setProperty(NoticeProperty, true);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setParent(window);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    auto *hider = new QTimer(notice);
    hider->setObjectName(QStringLiteral("hider"));
    hider->setSingleShot(true);
    hider->setInterval(NoticeShownMs);
    QObject::connect(hider, &QTimer::timeout, notice, &QWidget::hide);
    return notice;
}

QWidget *shownWindowFor(QWidget *widget)
{
    QWidget *window = widget->window();
    if (window->isVisible())
        return window;
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

} // namespace

void announce(QWidget *widget, const QString &text)
{
    // Shown whether a screen reader listens now or not: one may start after the program.
    if (!widget || text.isEmpty())
        return;
    installFactory();
    // One pending notice a widget: a walk through many records or a burst of changes keeps only
    // the last text (which would cut off the ones before anyway), not a timer and a text for each.
    auto *pending = widget->findChild<QTimer *>(QStringLiteral("pendingNotice"), Qt::FindDirectChildrenOnly);
    if (!pending) {
        pending = new QTimer(widget);
        pending->setObjectName(QStringLiteral("pendingNotice"));
        pending->setSingleShot(true);
        pending->setInterval(NoticeDelayMs);
        QObject::connect(pending, &QTimer::timeout, widget, [widget, pending] {
            // Told by the widget's window while that lasts: a change in a window gone is nobody's now.
            QWidget *window = shownWindowFor(widget);
            if (!window)
                return;
            QWidget *notice = noticeOf(window);
            // Shown anew each time: the reader speaks a notice when it comes into sight.
            notice->hide();
            notice->setAccessibleName(pending->property(PendingTextProperty).toString());
            notice->show();
            notice->findChild<QTimer *>(QStringLiteral("hider"))->start();
        });
    }
    pending->setProperty(PendingTextProperty, text);
    // Not pushed back by later changes, so that a steady stream of them is still told in time.
    if (!pending->isActive())
        pending->start();
}

void readAsFrame(QWidget *window)
{
    installFactory();
    window->setProperty(FrameProperty, true);
}

} // namespace desktop
