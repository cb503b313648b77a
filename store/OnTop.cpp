/*
 * Defines the program's shared note table as plain globals without locks or change notices.
 */
#include "store/OnTop.h"


namespace OnTop {

NoteRecord NoteInfo[NoteCount];
QString NoteText[NoteCount];
Note1 *NoteForm[NoteCount + 1];
bool NoteOpen[NoteCount + 1];
bool AutoHide = false;
bool PutOnTop = false;
BarLink *Bar = nullptr;

void SetDefaultNote(qint16 Note)
{
    NoteRecord &r = NoteInfo[Note];
    r.Color = 0;
    r.Size = 0;
    r.LEDColor = 0;
    // Slot 12 gets Left 13 * 400 = 5200 and Top 3 * 400 = 1200, since Top starts over every ten
    // slots.
    r.Left = static_cast<qint16>((Note + 1) * 400);
    r.Top = static_cast<qint16>(((Note % 10) + 1) * 400);
}

void resetNoteTable()
{
    for (int i = 0; i < NoteCount; ++i) {
        NoteInfo[i] = NoteRecord();
        NoteText[i].clear();
    }
    for (int i = 0; i <= NoteCount; ++i) {
        NoteForm[i] = nullptr;
        NoteOpen[i] = false;
    }
    AutoHide = false;
    PutOnTop = false;
}

} // namespace OnTop
