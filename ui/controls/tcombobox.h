#pragma once

#include "controls/control.h"
#include "controls/tcomboboxlayout.h"

#include <QComboBox>

// A drop-down list: a read-only selection box that starts blank, a list of its items
// opened by mouse or keyboard with at most eight rows in view, no free text; the arrow
// keys move through the items.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    using Layout = TComboBoxLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    static constexpr int kDropDownCount = 8;
    TComboBox(const TControlCommon &common, const Layout &own, QWidget *parent);

    // The list's rows at `scale` times the layout's item height, as the window is drawn.
    void SetScale(qreal scale);

private:
    int m_itemHeight = 0;
};
