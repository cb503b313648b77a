#pragma once
// Colours are Windows colour values, 0x00BBGGRR; values with the top bit set are system colours.
#include <QColor>
#include <QtGlobal>

namespace platform {

inline constexpr quint32 SystemButtonFace = 0x8000000F;
inline constexpr quint32 SystemButtonShadow = 0x80000010;

QColor toQColor(quint32 windowsColor);

} // namespace platform
