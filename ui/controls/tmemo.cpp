/*
 * Fixes wrapping, tabbing, scroll bars and direction when the box is built.
 */
#include "controls/tmemo.h"

#include "controls/control.h"

TMemo::TMemo(const TControlCommon &common, const Layout &, QWidget *parent) : QPlainTextEdit(parent)
{
    ApplyCommon(*this, common);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word wider than the box is broken inside, as no horizontal scrolling is offered.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLayoutDirection(Qt::LeftToRight);  // bdLeftToRight, the only mode a layout may give
}
