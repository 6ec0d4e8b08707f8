#include "controls/timage.h"

#include "controls/control.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(const TControlCommon &common, const Layout &own, QWidget *parent)
    : QWidget(parent), m_picture(own.picture), m_pictureName(own.pictureName)
{
    ApplyCommon(*this, common);
    setFocusPolicy(Qt::NoFocus);
}

QString TImage::DecodePicture() const
{
    if (!m_picture)
        return {};
    m_picture->Decode(devicePixelRatioF());
    if (m_picture->Fault().isEmpty())
        return {};
    return QStringLiteral("%1: \"picture\": %2 does not decode: %3")
        .arg(objectName(), m_pictureName, m_picture->Fault());
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    m_picture->Draw(painter, event->rect());
}
