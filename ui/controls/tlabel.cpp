#include "controls/tlabel.h"

#include "controls/fonts.h"
#include "controls/control.h"

#include <QPainter>

TLabel::TLabel(const TControlCommon &common, const Layout &own, QWidget *parent)
    : QWidget(parent), m_caption(own.caption), m_color(own.color), m_transparent(own.transparent)
{
    ApplyCommon(*this, common);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), ToQColor(m_color, *this));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint(0, fontMetrics().ascent()), m_caption);
}
