#include "support/TestSupport.h"

#include <QApplication>
#include <QWidget>

namespace testsupport {

MessageRecorder::MessageRecorder()
{
    desktop::setMessageHook([this](const desktop::ShownMessage &m) { messages.append(m); });
}

MessageRecorder::~MessageRecorder()
{
    desktop::setMessageHook(nullptr);
}

QObject *findNamed(const QObject *parent, const QString &name)
{
    QObject *found = parent ? parent->findChild<QObject *>(name) : nullptr;
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

int visibleTopLevels()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++n;
    return n;
}

} // namespace testsupport
