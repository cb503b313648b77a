#include "ui/Palette.h"

#include <QtGlobal>

namespace palette {
namespace {
// Given as 0x00BBGGRR, the form the colours were first chosen in.
constexpr quint32 NotePalette[NoteColorCount] = {0x80FFFF, 0x80C0FF, 0x80FF80, 0xC0C0FF,
                                                 0xFFC0C0, 0xFFC0FF, 0xFFFFC0, 0xFFFFFF};
constexpr quint32 ImportancePalette[ImportanceCount] = {0x00FF00, 0x00FFFF, 0x0000FF, 0xFF0000};

QColor fromBgr(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
} // namespace

QColor noteColor(int index)
{
    return fromBgr(NotePalette[index]);
}

QColor importanceColor(int index)
{
    return fromBgr(ImportancePalette[index]);
}
} // namespace palette
