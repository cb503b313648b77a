#include "desktop/Shell.h"

#include <QDesktopServices>

namespace desktop {

namespace {
OpenUrlHook &hook()
{
    static OpenUrlHook h;
    return h;
}
} // namespace

void setOpenUrlHook(OpenUrlHook h)
{
    hook() = std::move(h);
}

HandOver openUrl(const QUrl &url)
{
    if (hook())
        return hook()(url);
    if (url.isLocalFile())
        return QDesktopServices::openUrl(url) ? HandOver::Taken : HandOver::Failed;
    return handToSystem(url);
}

} // namespace desktop
