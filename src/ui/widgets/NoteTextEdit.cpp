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

namespace {
// Qt lays out a line without a break opportunity in time that grows with the square of its length
// when it looks for word boundaries first (a megabyte took over a minute); breaking anywhere is
// linear. Words this long wrap anywhere in any case.
constexpr qsizetype LongestWordBoundaryRun = 2000;

bool hasVeryLongWord(QStringView text)
{
    qsizetype run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWordBoundaryRun)
            return true;
    }
    return false;
}
} // namespace

void NoteTextEdit::setText(QString text)
{
    // Converted where it is: a long text handed over alone is never held twice.
    core::makeDocumentText(&text);
    setWordWrapMode(hasVeryLongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setPlainText(text);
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
