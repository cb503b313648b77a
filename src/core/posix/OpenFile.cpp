#include "core/archive/OpenFile.h"
#include "core/files/FileRead.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

bool versionOf(int fd, FileVersion *version)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *version = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    return true;
}

bool readAt(int fd, qint64 offset, char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        offset += n;
        size -= n;
    }
    return true;
}

void closeFile(int fd)
{
    ::close(fd);
}

} // namespace core
