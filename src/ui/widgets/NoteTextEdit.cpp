#include "ui/widgets/NoteTextEdit.h"

#include "core/TextCodec.h"

#include <QMouseEvent>
#include <QTextDocument>

NoteTextEdit::NoteTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
}

QString NoteTextEdit::text() const
{
    // The raw text, as toPlainText() would turn non-breaking spaces into plain ones.
    return core::fileText(document()->toRawText());
}

void NoteTextEdit::setText(const QString &text)
{
    setPlainText(core::documentText(text));
}

void NoteTextEdit::setBaseColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void NoteTextEdit::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    // The right button opens the context menu and is no click.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
