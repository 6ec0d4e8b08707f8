#include "controls/timage.h"

#include "controls/control.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(const TControlCommon &common, const Layout &own, QWidget *parent)
    : QWidget(parent), m_picture(own.picture)
{
    ApplyCommon(*this, common);
    setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() { LetGoOfPicture(); }

void TImage::HoldPicture()
{
    if (m_picture && !m_holding) {
        m_holding = true;
        m_picture->Hold(devicePixelRatioF());
    }
}

void TImage::LetGoOfPicture()
{
    if (m_holding) {
        m_holding = false;
        m_picture->LetGo();
    }
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (!m_picture)
        return;
    HoldPicture();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    m_picture->Draw(painter, event->rect());
}
