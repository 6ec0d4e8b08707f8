#pragma once

#include "media/graphics.h"
#include "controls/control.h"
#include "controls/timagelayout.h"

#include <QWidget>

// Paints its picture once, at natural size, from its own top-left corner: never
// stretched or centred. A control larger than the picture shows the window behind it;
// a smaller one shows only the picture's top-left part. Never takes focus. A picture
// with no accessible name is decoration (a white patch): screen readers are not shown it.
class TImage : public QWidget {
    Q_OBJECT
public:
    using Layout = TImageLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    TImage(const TControlCommon &common, const Layout &own, QWidget *parent);

    const TGraphicRef &Picture() const { return m_picture; }
    bool IsDecoration() const { return accessibleName().isEmpty(); }

    // Decodes the picture at the scale the control will draw it, and says why it could
    // not be, naming the control and the picture; empty when it decodes. A picture that
    // does not decode draws nothing, and is not decoded again.
    QString DecodePicture() const;
    // The window draws its layout at `scale` (window/fitscale.h): the picture is drawn at
    // that factor, its top-left corner `offset` from the control's, which is where the
    // exact place lies from the control's rounded one.
    void SetScale(qreal scale, QPointF offset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TGraphicRef m_picture;
    QString m_pictureName;
    qreal m_scale = 1;
    QPointF m_offset;
};
