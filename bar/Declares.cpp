#include "bar/Declares.h"

#include "bar/Notes.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace Declares {

NotifyIconRecord TrayIcon;

void addTrayIcon(Notes *bar)
{
    if (!TrayIcon.icon) {
        TrayIcon.icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/memovane.svg")), bar);
        TrayIcon.icon->setToolTip(QStringLiteral("Memovane"));
        QObject::connect(TrayIcon.icon, &QSystemTrayIcon::activated, bar, [bar](QSystemTrayIcon::ActivationReason reason) {
            // A click arrives as the pointer move that comes before it, then its button message.
            bar->Form_MouseMove(512, 0);
            if (reason != QSystemTrayIcon::Trigger)
                bar->Form_MouseMove(513, 0);
        });
    }
    TrayIcon.owner = bar;
    TrayIcon.icon->show();
}

void removeTrayIcon()
{
    if (TrayIcon.icon)
        TrayIcon.icon->hide();
}

} // namespace Declares
