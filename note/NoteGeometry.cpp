/*
 * Turns a note record's size code, position and colour index into calls on its window, in twips
 * taken from the Save button's constants.
 */
#include "note/NoteGeometry.h"

#include "note/Note1.h"

namespace note {

void sizeNote(Note1 *w, const NoteRecord &R)
{
    const float L = Note1::SaveLeft, W = Note1::SaveWidth, H = Note1::SaveHeight;
    float width, height;
    switch (R.Size) {
    case 0:
        width = L + W + 15;
        height = 5 * H;
        break;
    case 1:
        width = L + W + 15;
        height = 10 * H;
        break;
    case 2:
        width = 2 * (L + W + 15);
        height = 10 * H;
        break;
    default:
        return;
    }
    w->placeText(width, height);
    // Size 0 gives text 3030 by 1875 and a window 3130 by 2335.
    w->placeWindow(R.Left, R.Top, width + 100, H + height + 85);
}

void colorNote(Note1 *w, const NoteRecord &R)
{
    if (R.Color >= 0 && R.Color <= 7)
        w->Text1->setBackColor(OnTop::NotePalette[R.Color]);
}

} // namespace note
