#include "controls/tbutton.h"

#include "base/handlererror.h"
#include "controls/control.h"

#include <QKeyEvent>

TButton::TButton(const TControlLayout &layout, QWidget *parent) : QPushButton(layout.caption, parent)
{
    ApplyCommon(*this, layout);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TButton::Clicked);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog Qt presses a focused button with Space only; Windows users expect Enter too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::Clicked()
{
    if (OnClick)
        RunHandler([this] { OnClick(this); });
}
