/*
 * Shows a modal message box, or hands the message to a hook when one is set, in which case no
 * dialog opens and the call returns without waiting for the user.
 */
#include "platform/Messages.h"

namespace platform {

namespace {
MessageHook &hook()
{
    static MessageHook h;
    return h;
}
} // namespace

void setMessageHook(MessageHook h)
{
    hook() = std::move(h);
}

void showMessage(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    if (hook()) {
        hook()({title, text, icon});
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void showFailure(QWidget *parent, const QString &text)
{
    showMessage(parent, QStringLiteral("Memovane"), text, QMessageBox::Warning);
}

} // namespace platform
