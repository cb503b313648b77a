// The writer's steps that are the same on every system; posix/ and win/ hold the others.
#include "core/files/AtomicFile.h"
#include "core/files/FileSystem.h"

#include <QFile>

#include <atomic>

#include <cerrno>
#include <utility>

namespace core {

namespace {
std::atomic<CallHook> callHook{nullptr};
} // namespace

void setCallHook(CallHook hook)
{
    callHook = hook;
}

void atCall(const char *call)
{
    if (const CallHook hook = callHook.load())
        hook(call);
}

Replacement::Replacement(const QString &target, const QString &temporary)
    : m_target(target), m_temporary(temporary), m_partial(partialFor(temporary)), m_targetName(QFile::encodeName(target)),
      m_temporaryName(QFile::encodeName(temporary)), m_partialName(QFile::encodeName(m_partial))
{
}

Replacement::~Replacement()
{
    discard();
}

void Replacement::discard()
{
    if (m_fd >= 0)
        closeDescriptor(std::exchange(m_fd, -1));
    if (m_named && !m_placed)
        removeOwnFile(m_inPartial ? m_partial : m_temporary);
    m_named = false;
    m_inPartial = false;
}

bool Replacement::fail(bool temporaryInTheWay)
{
    m_error = errno;
    m_temporaryInTheWay = temporaryInTheWay;
    return false;
}

bool Replacement::write(QByteArrayView bytes)
{
    return writeAll(m_fd, bytes.data(), bytes.size()) || fail();
}

bool Replacement::flush()
{
    return flushDescriptor(m_fd) || fail();
}

int Replacement::takeDescriptor()
{
    return std::exchange(m_fd, -1);
}

} // namespace core
