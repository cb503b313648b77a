#pragma once
#include "core/AtomicFile.h"

#include <QString>

namespace core {

// The folder that holds the data files. Chosen once at start and handed to everything that reads
// or writes them, so that one run never works in two folders.
class DataFolder {
public:
    explicit DataFolder(const QString &path); // taken without a trailing separator

    // MEMOVANE_DATA_DIR when set; otherwise the folder of the executable when this user can write
    // to it (a portable copy keeps its notes beside itself); otherwise the user's data folder,
    // $XDG_DATA_HOME/memovane (~/.local/share/memovane), created when missing.
    static DataFolder locate();

    const QString &path() const { return m_path; }
    // The folder, a separator, the name.
    QString filePath(QStringView name) const;

    friend bool operator==(const DataFolder &, const DataFolder &) = default;

private:
    QString m_path;
};

// The choice behind DataFolder::locate, from what it looks at.
struct DataDirectoryInputs {
    QString overrideDir;     // MEMOVANE_DATA_DIR
    QString executableDir;
    bool executableDirWritable = false;
    bool executableDirShared = false; // others can write there too (see folderOthersCanWrite)
    QString xdgDataHome;     // XDG_DATA_HOME
    QString home;            // HOME
};
struct DataDirectoryChoice {
    QString path;
    bool userDataFolder = false; // the XDG folder, which the program creates when missing
    bool sharedFolderPassedOver = false; // the executable's folder was writable but not ours alone
};
DataDirectoryChoice chooseDataDirectory(const DataDirectoryInputs &in);
// True when someone other than this user (and root) could add, remove or replace files in the
// folder: it is group- or world-writable (a sticky /tmp-like folder too) or owned by another user.
// Such a folder would let them plant a data file, or a link under a data file's name.
bool folderOthersCanWrite(const QString &path);

// Creates the folder and any missing parents, user-only (0700), as the XDG rules ask.
FileResult makePrivateDirectory(const QString &path);

} // namespace core
