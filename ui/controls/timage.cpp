#include "controls/timage.h"

#include "controls/control.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(const TControlLayout &layout, QWidget *parent)
    : QWidget(parent), m_picture(layout.picture)
{
    ApplyCommon(*this, layout);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), m_picture->Image());
}
