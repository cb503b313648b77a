#pragma once
// The state the whole program shares: the 20 note slots, which windows are open, and the
// program-wide flags and colour tables. Plain data, read and changed directly by every window.
#include "platform/Colors.h"

#include <QString>
#include <QtGlobal>

class Note1;
class BarLink;

struct NoteRecord {
    qint16 Color = 0;
    qint16 Size = 0;
    qint16 LEDColor = 0;
    qint16 Left = 0;
    qint16 Top = 0;
    friend bool operator==(const NoteRecord &, const NoteRecord &) = default;
};

namespace OnTop {

inline constexpr int NoteCount = 20;
inline constexpr int ArchiveEntry = 20; // NoteOpen entry of the archive window

extern NoteRecord NoteInfo[NoteCount];
extern QString NoteText[NoteCount]; // as last loaded or saved, lines ended by CR LF
extern Note1 *NoteForm[NoteCount + 1]; // by note number 1..20; valid only while NoteOpen says so
extern bool NoteOpen[NoteCount + 1];
extern bool AutoHide;
extern bool PutOnTop;
extern BarLink *Bar; // the bar, as the windows below it see it

inline constexpr char vbCr = '\r';
inline constexpr char vbLf = '\n';
inline constexpr char RecordMark = '\x01';

// Windows colour values, 0x00BBGGRR.
inline constexpr quint32 NotePalette[8] = {0x80FFFF, 0x80C0FF, 0x80FF80, 0xC0C0FF,
                                           0xFFC0C0, 0xFFC0FF, 0xFFFFC0, 0xFFFFFF};
inline constexpr quint32 LEDPalette[4] = {0x00FF00, 0x00FFFF, 0x0000FF, 0xFF0000};
inline constexpr quint32 ButtonFace = platform::SystemButtonFace;

// The defaults of a slot's record: colour, size and importance 0, on a diagonal by number.
void SetDefaultNote(qint16 Note);

// Back to the state at program start; tests call it between cases.
void resetNoteTable();

} // namespace OnTop
