#pragma once
// The data folder's own lock: held by the copy that works on the folder for as long as it runs, and
// met by every later copy whatever path, mount or environment it comes through.
#include <QString>
#include <QtGlobal>

namespace desktop {

class FolderLock {
public:
    enum class State {
        Taken,       // this copy holds the folder
        Held,        // another copy does
        Unavailable, // the folder cannot be locked (missing, or the lock's name is taken by something else)
    };

    // Inside the data folder; hidden, and never named like a data file.
    static constexpr const char *FileName = ".memovane.lock";

    explicit FolderLock(const QString &dataDirectory);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Never waits: another holder gives Held at once. Taken again while this copy holds it.
    State tryLock();
    void unlock();
    bool isLocked() const { return m_handle != NoHandle; }

    // Where the lock lives; empty without a data folder.
    QString path() const { return m_path; }

private:
    // The platform's descriptor or handle of whatever holds the lock.
    static constexpr qintptr NoHandle = -1;
    QString m_path;
    qintptr m_handle = NoHandle;
};

} // namespace desktop
