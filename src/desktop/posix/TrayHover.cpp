// Under an XEmbed tray the icon is a window of the program's own, a widget of class
// QSystemTrayIconSys: the pointer entering or moving over it is seen by an application event filter.
#include "desktop/TrayHover.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstring>

namespace desktop {

struct TrayHoverWatch::Private : QObject {
    explicit Private(TrayHoverWatch *watch) : q(watch) { QCoreApplication::instance()->installEventFilter(this); }
    ~Private() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Enter || type == QEvent::MouseMove) && watched->isWidgetType() &&
            std::strcmp(watched->metaObject()->className(), "QSystemTrayIconSys") == 0)
            emit q->hovered();
        return false;
    }

    TrayHoverWatch *const q;
};

TrayHoverWatch::TrayHoverWatch(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

TrayHoverWatch::~TrayHoverWatch() = default;

} // namespace desktop
