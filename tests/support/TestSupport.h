#pragma once
// Shared by the unit and widget tests: a fresh data directory per case, the note table reset,
// messages recorded instead of shown.
#include "platform/Messages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Notes;

namespace testsupport {

class DataDir {
public:
    DataDir(); // points MEMOVANE_DATA_DIR at a new temporary folder and resets the note table
    ~DataDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Records every message the program would show, for the lifetime of the object.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QList<platform::ShownMessage> messages;
};

// Destroys the program's windows a test left behind: the archive window, every note window and
// the bar (which `bar` points at; it is cleared).
void destroyProgramWindows(Notes *&bar);

// Number of visible top-level windows, for checks that nothing was left open.
int visibleTopLevels();

} // namespace testsupport
