#pragma once
// Small controls the windows are built from: they report clicks and mouse moves the way the
// windows' handlers take them, and keep a Windows colour value that can be read back as state.
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace platform {

// A click as the windows take it: the left button pressed and then released over the same widget.
class ClickTracker {
public:
    void press(const QMouseEvent *event);
    // True when this release completes a click on `widget`.
    bool release(const QWidget *widget, const QMouseEvent *event);
    QPoint pressedAt() const { return m_pressedAt; } // global position of the last press

private:
    bool m_pressed = false;
    QPoint m_pressedAt;
};

// The raised frame of a window without a title bar, `border` pixels wide, over the window colour.
void paintDialogFrame(QWidget *window, int border);

// A button that shows a colour instead of a caption, or a picture.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);
    void setBackColor(quint32 windowsColor);
    quint32 backColor() const { return m_color; }

signals:
    void mouseMoved(Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    quint32 m_color = 0x8000000F;
    bool m_hasColor = false;
};

// A plain or picture button that also reports pointer moves over it.
class Button : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void mouseMoved(Qt::MouseButtons buttons);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

// A coloured picture box: paints one colour and clicks like a button.
class Led : public QWidget {
    Q_OBJECT
public:
    explicit Led(QWidget *parent = nullptr);
    void setBackColor(quint32 windowsColor);
    quint32 backColor() const { return m_color; }

signals:
    void clicked();
    void mouseMoved(Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    quint32 m_color = 0x8000000F;
    ClickTracker m_click;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    // Where the last press on the label was, in screen pixels.
    QPoint pressedAt() const { return m_click.pressedAt(); }

signals:
    void clicked();
    void mousePressed(Qt::MouseButtons buttons);
    void mouseMoved(Qt::MouseButtons buttons);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    ClickTracker m_click;
};

// A multi-line text box without scroll bars whose text uses CR LF line breaks, as the files do.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);
    void setBackColor(quint32 windowsColor);
    quint32 backColor() const { return m_color; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    quint32 m_color = 0xFFFFFF;
};

} // namespace platform
