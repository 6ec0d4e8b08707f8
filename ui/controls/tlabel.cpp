#include "controls/tlabel.h"

#include "controls/fonts.h"
#include "controls/control.h"

#include <QPainter>

TLabel::TLabel(const TControlLayout &layout, QWidget *parent)
    : QWidget(parent), m_caption(layout.caption), m_color(layout.color), m_transparent(layout.transparent)
{
    ApplyCommon(*this, layout);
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
