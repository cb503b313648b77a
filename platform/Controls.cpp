#include "platform/Controls.h"

#include "platform/Colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTextDocument>

namespace platform {

void ClickTracker::press(const QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->globalPosition().toPoint();
}

bool ClickTracker::release(const QWidget *widget, const QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       widget->rect().contains(event->position().toPoint());
    m_pressed = false;
    return click;
}

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    setMouseTracking(true);
}

void ColorButton::setBackColor(quint32 windowsColor)
{
    m_color = windowsColor;
    m_hasColor = true;
    update();
}

void ColorButton::paintEvent(QPaintEvent *event)
{
    if (!m_hasColor) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::Button, toQColor(m_color));
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    // The style may draw its own gradient; the colour itself must show plainly.
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    p.fillRect(inner, toQColor(m_color));
}

void ColorButton::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons());
    QPushButton::mouseMoveEvent(event);
    event->accept(); // the move was over this control, not over the window behind it
}

void Button::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons());
    QPushButton::mouseMoveEvent(event);
    event->accept(); // the move was over this control, not over the window behind it
}

Led::Led(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void Led::setBackColor(quint32 windowsColor)
{
    m_color = windowsColor;
    update();
}

void Led::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_color));
}

void Led::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void Led::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(this, event))
        emit clicked();
}

void Led::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons());
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    emit mousePressed(event->buttons());
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(this, event))
        emit clicked();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons());
}

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
}

// Line ends are converted in one pass each way: QString::replace moves the rest of the text once
// per thousand matches, which takes minutes on a text of many megabytes.
QString TextBox::text() const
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

void TextBox::setText(const QString &text)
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

void TextBox::setBackColor(quint32 windowsColor)
{
    m_color = windowsColor;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toQColor(windowsColor));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    // The right button opens the context menu and is no click.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace platform

#include <QApplication>

QColor platform::toQColor(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 0x0F:
            return palette.color(QPalette::Button);
        case 0x10:
            return palette.color(QPalette::Dark);
        default:
            return palette.color(QPalette::Window);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void platform::paintDialogFrame(QWidget *window, int border)
{
    QPainter p(window);
    p.fillRect(window->rect(), window->palette().color(QPalette::Window));
    QStyleOptionFrame frame;
    frame.initFrom(window);
    frame.rect = window->rect();
    frame.lineWidth = border;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Raised;
    frame.frameShape = QFrame::WinPanel;
    window->style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, window);
}
