#pragma once
// A note window's size, place and colour from its record; the bar's SizeTheNote and ColorTheNote.
#include "store/OnTop.h"

class Note1;

namespace note {

// Text box and window sizes from the record's Size, computed from cmdSave's designed geometry.
// A Size outside 0..2 changes nothing at all.
void sizeNote(Note1 *window, const NoteRecord &record);
// A Color outside 0..7 leaves the text box as it is.
void colorNote(Note1 *window, const NoteRecord &record);

} // namespace note
