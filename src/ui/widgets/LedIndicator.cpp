#include "ui/widgets/LedIndicator.h"

#include <QMouseEvent>
#include <QPainter>

LedIndicator::LedIndicator(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void LedIndicator::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

QColor LedIndicator::shownColor() const
{
    return m_color ? *m_color : palette().color(QPalette::Button);
}

void LedIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), shownColor());
}

void LedIndicator::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void LedIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(this, event))
        emit clicked();
}

void LedIndicator::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons());
}
