#include "ui/widgets/LedIndicator.h"

#include "core/NoteRecord.h"
#include "ui/Palette.h"

#include <QMouseEvent>
#include <QPainter>

LedIndicator::LedIndicator(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void LedIndicator::showImportance(std::optional<int> importance)
{
    if (!importance)
        m_color.reset();
    else if (isImportance(*importance))
        m_color = palette::importanceColor(*importance);
    else
        return;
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
