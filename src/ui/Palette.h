#pragma once
// The colours a note can take and the colours of its importance.
#include <QColor>

namespace palette {
inline constexpr int NoteColorCount = 8;
inline constexpr int ImportanceCount = 4;
QColor noteColor(int index); // index 0..7
QColor importanceColor(int index); // index 0..3: green, yellow, red, blue
} // namespace palette
