#include "ui/widgets/FoundMark.h"

#include <QPainter>

namespace ui {

FoundMark::FoundMark(QWidget *button) : QWidget(button)
{
    setObjectName(QStringLiteral("foundMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Under the number, clear of the button's border.
    const QRect r = button->rect();
    const int inset = qMax(3, r.width() / 5);
    setGeometry(inset, r.height() - 6, r.width() - 2 * inset, 3);
    hide();
}

void FoundMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Highlight));
}

} // namespace ui
