#pragma once
// The system's side of reading the archive a part at a time from an open file (its reads at an
// offset are FileRead.h's readAt).
#include <QtGlobal>

namespace core {

// What tells one version of an open file from another: its identity on its file system (Windows's
// volume serial number and file index), its size and its times.
struct FileVersion {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modified = 0; // ns
    qint64 changed = 0;  // ns
    bool operator==(const FileVersion &) const = default;
};
// The version of an open regular file; false for anything else.
bool versionOf(int fd, FileVersion *version);
void closeFile(int fd);

} // namespace core
