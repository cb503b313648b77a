#pragma once
// A multi-line text box without scroll bars whose text uses CR LF line breaks, as the files do.
#include "core/files/TextCodec.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <memory>

namespace ui {

class NoteTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteTextEdit(QWidget *parent = nullptr);
    // The whole text, a fill still under way finished first.
    QString text() const;
    void setText(QString text);
    // The text of a note file's text bytes (core::noteTextBytes), taken in a piece at a time: a
    // long text is never held whole beside the box's own.
    void setFileText(QByteArrayView bytes);
    // The same between events: the first lines go in now, the rest a few pieces at a time from
    // the event loop, so the box shows them at once and takes typing meanwhile (it goes where it
    // is typed; the pieces still to come follow the last one in). Nothing of it can be undone.
    // `bytes` is held until the fill ends.
    void startFileText(const QByteArray &bytes, qsizetype from = 0);
    bool isFilling() const { return m_fill != nullptr; }
    // Puts what is still to come in now.
    void finishFill();
    // Of the bytes given to startFileText, how many are in.
    qsizetype filledBytes() const;
    void setBaseColor(const QColor &color);

signals:
    void clicked();
    // Around each piece of a fill going in: what the document tells meanwhile is no typing.
    void fillPieceGoingIn(bool going);
    // The fill's last piece is in.
    void filled();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Fill {
        QByteArray bytes;
        qsizetype from;
        core::DocumentTextDecoder decoder;
        QTextCursor cursor;
        bool wasModified;
    };
    // Puts pieces in until `budgetMs` is spent (all of them for a negative one).
    void fillStep(int budgetMs);
    void stopFill();
    std::unique_ptr<Fill> m_fill;
    QTimer m_fillTimer;
};

} // namespace ui
