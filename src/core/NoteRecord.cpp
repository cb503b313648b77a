#include "core/NoteRecord.h"

NoteRecord NoteRecord::defaultFor(int slot)
{
    NoteRecord r;
    r.left = static_cast<qint16>(core::numberOf(slot) * 400);
    r.top = static_cast<qint16>(((slot % 10) + 1) * 400);
    return r;
}
