#pragma once
// Shared by the window tests: messages recorded instead of shown, controls found by name.
#include "desktop/Messages.h"
#include "support/DataDir.h"

#include <QList>
#include <QObject>
#include <QString>

namespace testsupport {

// Records every message the program would show, for the lifetime of the object.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QList<desktop::ShownMessage> messages;
};

// The control of that object name under `parent`, found as a user finds it: by what it is. A
// control that is not there ends the test run with its name.
QObject *findNamed(const QObject *parent, const QString &name);
template <class T>
T *child(const QObject *parent, const QString &name)
{
    auto *found = qobject_cast<T *>(findNamed(parent, name));
    if (!found)
        qFatal("%s is no %s", qPrintable(name), T::staticMetaObject.className());
    return found;
}

// Number of visible top-level windows, for checks that nothing was left open.
int visibleTopLevels();

} // namespace testsupport
