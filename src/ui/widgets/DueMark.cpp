#include "ui/widgets/DueMark.h"

#include <QPainter>

namespace ui {

DueMark::DueMark(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void DueMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(face);
    const QPointF centre = face.center();
    const qreal r = face.width() / 2;
    p.setPen(QPen(Qt::white, std::max<qreal>(1, r / 4), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -r * 0.65));
    p.drawLine(centre, centre + QPointF(r * 0.5, 0));
}

} // namespace ui
