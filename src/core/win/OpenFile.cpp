#include "core/archive/OpenFile.h"
#include "core/files/FileRead.h"
#include "core/win/Win32Error.h"

#include <cerrno>

#include <io.h>
#include <windows.h>

namespace core {

namespace {
qint64 nanoseconds(const FILETIME &time)
{
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 100;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}
} // namespace

bool versionOf(int fd, FileVersion *version)
{
    BY_HANDLE_FILE_INFORMATION st = {};
    if (!::GetFileInformationByHandle(handleOf(fd), &st) || (st.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    *version = {st.dwVolumeSerialNumber, (quint64(st.nFileIndexHigh) << 32) | st.nFileIndexLow,
                qint64((quint64(st.nFileSizeHigh) << 32) | st.nFileSizeLow), nanoseconds(st.ftLastWriteTime),
                nanoseconds(st.ftCreationTime)};
    return true;
}

bool readAt(int fd, qint64 offset, char *data, qint64 size)
{
    const HANDLE h = handleOf(fd);
    while (size > 0) {
        OVERLAPPED where = {};
        where.Offset = DWORD(offset & 0xffffffff);
        where.OffsetHigh = DWORD(quint64(offset) >> 32);
        DWORD got = 0;
        if (!::ReadFile(h, data, DWORD(qMin<qint64>(size, 1 << 30)), &got, &where)) {
            const DWORD error = ::GetLastError();
            errno = error == ERROR_HANDLE_EOF ? EIO : win::errnoFor(error);
            return false;
        }
        if (got == 0) {
            errno = EIO;
            return false;
        }
        data += got;
        offset += got;
        size -= got;
    }
    return true;
}

void closeFile(int fd)
{
    ::_close(fd);
}

} // namespace core
