#pragma once

#include "controls/control.h"
#include "controls/tlabellayout.h"

#include <QWidget>

// One line of text, left aligned, never wrapped. An opaque label (transparent false)
// fills its whole rectangle with its colour first, hiding what lies beneath; a
// transparent one draws only its letters. Never takes focus.
class TLabel : public QWidget {
    Q_OBJECT
public:
    using Layout = TLabelLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    TLabel(const TControlCommon &common, const Layout &own, QWidget *parent);

    const QString &Caption() const { return m_caption; }
    bool Transparent() const { return m_transparent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    TColor m_color;
    bool m_transparent;
};
