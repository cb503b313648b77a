#pragma once
// A plain or picture button that also reports pointer moves over it.
#include <QPushButton>

class HoverButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void mouseMoved(Qt::MouseButtons buttons);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};
