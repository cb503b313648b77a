#include "ui/widgets/HoverButton.h"

#include <QMouseEvent>

void HoverButton::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons());
    QPushButton::mouseMoveEvent(event);
    event->accept(); // the move was over this control, not over the window behind it
}
