#include "ui/widgets/NoteTextEdit.h"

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

// Line ends are converted in one pass each way: QString::replace moves the rest of the text once
// per thousand matches, which takes minutes on a text of many megabytes.
QString NoteTextEdit::text() const
{
    // The raw text, as toPlainText() would turn non-breaking spaces into plain ones.
    const QString raw = document()->toRawText();
    QString t;
    t.reserve(raw.size() + raw.size() / 16);
    // Copied a line at a time: appending character by character was most of a save's CPU time.
    const QChar *begin = raw.constData(), *end = begin + raw.size(), *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const QChar c = *p;
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            t.append(run, p - run);
            t += QLatin1String("\r\n");
            run = p + 1;
        }
    }
    t.append(run, end - run);
    return t;
}

void NoteTextEdit::setText(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r') {
            t += c;
            continue;
        }
        t += u'\n';
        if (i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    setPlainText(t);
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
