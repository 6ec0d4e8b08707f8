#pragma once

#include "media/graphics.h"
#include "layout/layout.h"

#include <QWidget>

// Paints its picture once, at natural size, from its own top-left corner: never
// stretched or centred. A control larger than the picture shows the window behind it;
// a smaller one shows only the picture's top-left part. Never takes focus.
class TImage : public QWidget {
    Q_OBJECT
public:
    static constexpr TControlKind Kind = TControlKind::Image;
    TImage(const TControlLayout &layout, QWidget *parent);

    const TGraphicRef &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TGraphicRef m_picture;
};
