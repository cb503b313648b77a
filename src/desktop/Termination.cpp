/*
 * Ties the handler to the application object's session signal, so a QGuiApplication must exist
 * before the call.
 */
#include "desktop/Termination.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace desktop {

void onSessionSave(std::function<void()> handler)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Direct, so the handler finishes before the signal returns.
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [handler = std::move(handler)](QSessionManager &) { handler(); }, Qt::DirectConnection);
    }
}

} // namespace desktop
