#pragma once

#include "layout/layout.h"

#include <QPlainTextEdit>

// A multi-line box for free text: starts empty, wraps words at its right edge, Enter
// starts a new line, Tab and Shift+Tab move the focus on, and it shows no scroll bars
// however long the text grows (the view still follows the caret).
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr TControlKind Kind = TControlKind::Memo;
    TMemo(const TControlLayout &layout, QWidget *parent);
};
