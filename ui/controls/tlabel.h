#pragma once

#include "controls/control.h"
#include "controls/tlabellayout.h"

#include <QLabel>

// One line of text, left aligned, never wrapped. An opaque label (transparent false)
// fills its whole rectangle with its colour first, hiding what lies beneath; a
// transparent one draws only its letters. Never takes focus. A screen reader reads its
// caption, and reads it as the name of its focus control, if it has one.
class TLabel : public QLabel {
    Q_OBJECT
public:
    using Layout = TLabelLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    TLabel(const TControlCommon &common, const Layout &own, QWidget *parent);

    QString Caption() const { return text(); }
    bool Transparent() const { return m_transparent; }
    void SetFocusControl(QWidget *control) { setBuddy(control); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor m_color;
    bool m_transparent;
};
