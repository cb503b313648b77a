#include "ui/widgets/NoteTextEdit.h"

#include <QMouseEvent>
#include <algorithm>
#include <QTextDocument>

NoteTextEdit::NoteTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
}

// Line ends are converted in one pass each way, into a buffer sized up front: QString::replace
// moves the rest of the text once per thousand matches, and appending a character at a time was
// most of a save's CPU time on a large note.
QString NoteTextEdit::text() const
{
    // The raw text, as toPlainText() would turn non-breaking spaces into plain ones.
    const QString raw = document()->toRawText();
    const QChar *begin = raw.constData(), *end = begin + raw.size();
    const auto isBreak = [](QChar c) {
        return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    const qsizetype breaks = std::count_if(begin, end, isBreak);
    if (breaks == 0)
        return raw;
    QString t(raw.size() + breaks, Qt::Uninitialized);
    QChar *out = t.data();
    for (const QChar *p = begin; p != end; ++p) {
        if (isBreak(*p)) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = *p;
        }
    }
    return t;
}

QString NoteTextEdit::documentForm(const QString &text)
{
    QString t(text.size(), Qt::Uninitialized);
    QChar *out = t.data();
    const QChar *p = text.constData(), *end = p + text.size();
    while (p != end) {
        const QChar c = *p++;
        if (c != u'\r') {
            *out++ = c;
            continue;
        }
        *out++ = u'\n';
        if (p != end && *p == u'\n')
            ++p;
    }
    t.truncate(out - t.constData());
    return t;
}

void NoteTextEdit::setText(const QString &text)
{
    setPlainText(documentForm(text));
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
