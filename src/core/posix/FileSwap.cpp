#include "core/files/FileSwap.h"
#include "core/files/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace core {

namespace {
// What a file system (or a kernel) that swaps no names answers.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}
} // namespace

Swap swapIntoPlace(const QByteArray &temporary, const QByteArray &target)
{
    // Two rounds at most: a file that comes or goes between the look and the swap turns one way
    // into the other once; a third change in that instant is taken as a failure.
    for (int round = 0; round < 3; ++round) {
        struct stat st = {};
        const bool there = ::lstat(target.constData(), &st) == 0;
        const unsigned flags = there ? RENAME_EXCHANGE : RENAME_NOREPLACE;
        atCall("renameat2");
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), flags) == 0)
            return there ? Swap::Exchanged : Swap::Placed;
        const int error = errno;
        if (unsupported(error))
            break;
        // Gone since the look (exchange), or arrived since (no replace): look again.
        if ((there && error == ENOENT) || (!there && error == EEXIST))
            continue;
        errno = error;
        return Swap::Failed;
    }
    if (!unsupported(errno))
        return Swap::Failed;
    atCall("rename");
    return ::rename(temporary.constData(), target.constData()) == 0 ? Swap::Replaced : Swap::Failed;
}

bool renameToFreeName(const QByteArray &from, const QByteArray &to)
{
    atCall("renameat2");
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (!unsupported(errno))
        return false;
    // The name was free a moment ago: only the program's own temporary could take it meanwhile.
    struct stat st = {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    atCall("rename");
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace core
