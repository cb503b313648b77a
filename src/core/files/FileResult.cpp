#include "core/files/FileResult.h"

#include <cstring>

namespace core {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace core
