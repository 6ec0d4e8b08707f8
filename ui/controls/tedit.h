#pragma once

#include "controls/control.h"
#include "controls/teditlayout.h"

#include <QLineEdit>

// A single-line box that starts empty and takes text of any length. A password box
// shows its password character once for each character it holds, never the text.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    using Layout = TEditLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    TEdit(const TControlCommon &common, const Layout &own, QWidget *parent);
};
