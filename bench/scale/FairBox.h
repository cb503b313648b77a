#pragma once
// The floor for a note's text box: a bare QPlainTextEdit set up as the note window sets up its box
// (no scroll bars, the same frame, font, wrap, size and colours), so that what it costs is what
// Qt's text box costs for the same look, and nothing of the program's own.
#include "core/notes/NoteRecord.h"
#include "desktop/Units.h"
#include "ui/Layout.h"
#include "ui/NoteGeometry.h"
#include "ui/Palette.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace bench {

// The benchmarks' note: colour 0, size S, at 10, 10 pixels.
inline ui::NoteGeometry fairNoteGeometry()
{
    core::NoteRecord record;
    record.left = 150;
    record.top = 150;
    return *ui::noteGeometry(record);
}

inline QPlainTextEdit *makeFairBox(QWidget *parent, bool anywhere = false)
{
    auto *box = new QPlainTextEdit(parent);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setFont(ui::toFont(ui::NoteLayout::TextFont));
    ui::placeOnNote(box, ui::NoteLayout::Text);
    box->resize(fairNoteGeometry().text);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, ui::palette::noteColor(0));
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
    return box;
}

// The fastest way Qt offers to put a long text in: one edit block, nothing to undo, the pieces
// inserted as they come; `next` hands out pieces until it returns false.
template <typename Next>
void fillInOneBlock(QPlainTextEdit *box, Next next)
{
    QTextDocument *document = box->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QString piece;
    while (next(&piece))
        cursor.insertText(piece);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
}

} // namespace bench
