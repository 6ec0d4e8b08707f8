#pragma once

#include "controls/control.h"
#include "controls/tmemolayout.h"

#include <QPlainTextEdit>

// A multi-line box for free text: starts empty, wraps words at its right edge, Enter
// starts a new line, Tab and Shift+Tab move the focus on, and it shows no scroll bars
// however long the text grows (the view still follows the caret).
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using Layout = TMemoLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    TMemo(const TControlCommon &common, const Layout &own, QWidget *parent);
};
