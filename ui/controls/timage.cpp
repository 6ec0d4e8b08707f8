/*
 * Paints a control's picture at the window's scale and offset, and can decode it beforehand so
 * that a failure comes back as text instead of a blank control.
 */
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
    // Device ratio times window scale: a ratio of 2 at scale 0.75 decodes for 1.5.
    m_picture->Decode(devicePixelRatioF() * m_scale);
    if (m_picture->Fault().isEmpty())
        return {};
    return QStringLiteral("%1: \"picture\": %2 does not decode: %3")
        .arg(objectName(), m_pictureName, m_picture->Fault());
}

void TImage::SetScale(qreal scale, QPointF offset)
{
    m_scale = scale;
    m_offset = offset;
    update();
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (m_scale == 1) {
        m_picture->Draw(painter, event->rect());
        return;
    }
    // Moved before scaling, so the offset itself is not scaled: with offset 0.25 and scale 0.5,
    // picture point 10 lands at 5.25.
    painter.translate(m_offset);
    painter.scale(m_scale, m_scale);
    // A pixel more around the part asked for: its edges fall between picture pixels.
    const QRect area = painter.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect();
    m_picture->Draw(painter, area.adjusted(-1, -1, 1, 1), m_scale);
}
