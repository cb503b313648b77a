#include "ui/widgets/NoteTextEdit.h"

#include "core/files/TextCodec.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

namespace {
// What a fill's turn may hold the event loop for, so a key or a paint meanwhile waits no longer.
constexpr int PieceBudgetMs = 8;
} // namespace

NoteTextEdit::NoteTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    // Between events, after whatever waits: a key, a paint, the map.
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, [this] { fillStep(PieceBudgetMs); });
}

QString NoteTextEdit::text() const
{
    const_cast<NoteTextEdit *>(this)->finishFill();
    // The raw text, as toPlainText() would turn non-breaking spaces into plain ones.
    return core::fileText(document()->toRawText());
}

namespace {
// Qt lays out a line without a break opportunity in time that grows with the square of its length
// when it looks for word boundaries first (a megabyte took over a minute); breaking anywhere is
// linear. Words this long wrap anywhere in any case.
constexpr qsizetype LongestWordBoundaryRun = 2000;

// `run` carries the characters without a space from one piece of a text to the next.
bool hasVeryLongWord(QStringView text, qsizetype *run)
{
    for (QChar c : text) {
        *run = c.isSpace() ? 0 : *run + 1;
        if (*run > LongestWordBoundaryRun)
            return true;
    }
    return false;
}

bool hasVeryLongWord(QStringView text)
{
    qsizetype run = 0;
    return hasVeryLongWord(text, &run);
}

// A character takes a byte at least, and every space the bytes have is one in the text: where no
// run of the bytes without an ASCII space is that long, no word of the text is. Found in one quick
// pass over the bytes, so the text is decoded for its words only where one may be.
bool mayHaveVeryLongWord(QByteArrayView bytes)
{
    qsizetype run = 0;
    for (const char c : bytes) {
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        run = space ? 0 : run + 1;
        if (run > LongestWordBoundaryRun)
            return true;
    }
    return false;
}

bool hasVeryLongWord(QByteArrayView fileBytes)
{
    if (!mayHaveVeryLongWord(fileBytes))
        return false;
    qsizetype run = 0;
    bool longWord = false;
    core::decodeDocumentText(fileBytes, [&](QStringView piece) { longWord = longWord || hasVeryLongWord(piece, &run); });
    return longWord;
}
} // namespace

void NoteTextEdit::setText(QString text)
{
    stopFill();
    // Converted where it is: a long text handed over alone is never held twice.
    core::makeDocumentText(&text);
    setWordWrapMode(hasVeryLongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setPlainText(text);
}

void NoteTextEdit::setFileText(QByteArrayView bytes)
{
    startFileText(QByteArray::fromRawData(bytes.data(), bytes.size()));
    finishFill();
}

void NoteTextEdit::startFileText(const QByteArray &bytes, qsizetype from)
{
    stopFill();
    const QByteArrayView text = QByteArrayView(bytes).sliced(from);
    // The wrap is chosen before the text goes in: its first lines are laid out as they come.
    setPlainText(QString());
    setWordWrapMode(hasVeryLongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // As setPlainText puts a text in: nothing to undo, the cursor at the start.
    document()->setUndoRedoEnabled(false);
    m_fill.reset(new Fill{bytes, from, core::DocumentTextDecoder(text), QTextCursor(document()), document()->isModified()});
    fillStep(PieceBudgetMs);
    moveCursor(QTextCursor::Start);
    if (m_fill)
        m_fillTimer.start();
}

qsizetype NoteTextEdit::filledBytes() const
{
    return m_fill ? m_fill->from + m_fill->decoder.decodedBytes() : 0;
}

void NoteTextEdit::finishFill()
{
    if (m_fill)
        fillStep(-1);
}

void NoteTextEdit::fillStep(int budgetMs)
{
    if (!m_fill)
        return;
    QElapsedTimer clock;
    clock.start();
    Fill &fill = *m_fill;
    // The typing meanwhile keeps its own state; the pieces are no change to it.
    const bool modified = document()->isModified();
    emit fillPieceGoingIn(true);
    fill.cursor.beginEditBlock();
    QString piece;
    bool more = true;
    while ((more = fill.decoder.next(&piece))) {
        fill.cursor.insertText(piece);
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
    }
    fill.cursor.endEditBlock();
    document()->setModified(modified);
    emit fillPieceGoingIn(false);
    if (!more) {
        stopFill();
        emit filled();
    }
}

void NoteTextEdit::stopFill()
{
    if (!m_fill)
        return;
    m_fillTimer.stop();
    m_fill.reset();
    document()->setUndoRedoEnabled(true);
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

} // namespace ui
