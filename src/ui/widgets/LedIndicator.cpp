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
    // Yellow and red, the notes that open by themselves, are told apart without their colour.
    m_dots = importance == 1 ? 1 : importance == 2 ? 2 : 0;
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
    // Square dots a quarter of the light high, centred, a dot's width apart; dark enough to see
    // on yellow and on red, faint enough that the light still reads as its colour.
    if (m_dots <= 0)
        return;
    const qreal side = qMax<qreal>(2, height() / 4.0);
    const qreal gap = side;
    const qreal total = m_dots * side + (m_dots - 1) * gap;
    qreal x = (width() - total) / 2;
    const qreal y = (height() - side) / 2;
    for (int i = 0; i < m_dots; ++i, x += side + gap)
        p.fillRect(QRectF(x, y, side, side), QColor(0, 0, 0, 120));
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
