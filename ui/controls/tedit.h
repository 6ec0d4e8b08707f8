#pragma once

#include "layout/layout.h"

#include <QLineEdit>

// A single-line box that starts empty and takes text of any length. A password box
// shows its password character once for each character it holds, never the text.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr TControlKind Kind = TControlKind::Edit;
    TEdit(const TControlLayout &layout, QWidget *parent);
};
