/*
 * Keeps the caption in QLabel but draws it itself, without the base class's painting.
 */
#include "controls/tlabel.h"

#include "controls/fonts.h"
#include "controls/control.h"

#include <QPainter>

TLabel::TLabel(const TControlCommon &common, const Layout &own, QWidget *parent)
    : QLabel(parent), m_color(own.color), m_transparent(own.transparent)
{
    ApplyCommon(*this, common);
    setFocusPolicy(Qt::NoFocus);
    // Held as the text assistive technology reads; the label paints it itself, below.
    setTextFormat(Qt::PlainText);
    setText(own.caption);
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), ToQColor(m_color, *this));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, not the top: with an ascent of 11 the text is drawn at y = 11,
    // so its line starts at y = 0.
    painter.drawText(QPoint(0, fontMetrics().ascent()), text());
}
