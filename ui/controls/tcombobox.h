#pragma once

#include "layout/layout.h"

#include <QComboBox>

// A drop-down list: a read-only selection box that starts blank, a list of its items
// opened by mouse or keyboard with at most eight rows in view, no free text; the arrow
// keys move through the items.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr TControlKind Kind = TControlKind::ComboBox;
    static constexpr int kDropDownCount = 8;
    TComboBox(const TControlLayout &layout, QWidget *parent);
};
