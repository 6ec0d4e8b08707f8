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

TImage::~TImage() { LetGoOfPicture(); }

void TImage::HoldPicture()
{
    if (m_picture && !m_holding) {
        m_holding = true;
        m_picture->Hold(devicePixelRatioF() * m_scale);
    }
}

void TImage::SetScale(qreal scale, QPointF offset)
{
    m_scale = scale;
    m_offset = offset;
    if (m_holding) {  // the version to draw may have changed with the scale
        m_picture->Hold(devicePixelRatioF() * m_scale);
        m_picture->LetGo();
    }
    update();
}

void TImage::LetGoOfPicture()
{
    if (m_holding) {
        m_holding = false;
        m_picture->LetGo();
    }
}

QString TImage::PictureFault() const
{
    if (!m_picture || m_picture->Fault().isEmpty())
        return {};
    return QStringLiteral("%1: \"picture\": %2 does not decode: %3")
        .arg(objectName(), m_pictureName, m_picture->Fault());
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (!m_picture)
        return;
    HoldPicture();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (m_scale == 1) {
        m_picture->Draw(painter, event->rect());
        return;
    }
    painter.translate(m_offset);
    painter.scale(m_scale, m_scale);
    // A pixel more around the part asked for: its edges fall between picture pixels.
    const QRect area = painter.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect();
    m_picture->Draw(painter, area.adjusted(-1, -1, 1, 1), m_scale);
}
