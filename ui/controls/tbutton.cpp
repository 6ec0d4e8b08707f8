#include "controls/tbutton.h"

#include "base/failure.h"
#include "controls/control.h"

#include <QKeyEvent>

namespace {

// Space, Return and Enter press a focused button; X11 marks keypad Enter with the keypad
// modifier, which must not stop it.
bool IsPressKey(const QKeyEvent &event)
{
    const int key = event.key();
    const bool pressKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    return pressKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TButton::TButton(const TControlCommon &common, const Layout &own, QWidget *parent) : QPushButton(own.caption, parent)
{
    ApplyCommon(*this, common);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TButton::Clicked);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    if (!IsPressKey(*event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || m_pressedKey != 0)
        return;
    m_pressedKey = event->key();
    setDown(true);
}

void TButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!IsPressKey(*event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || event->key() != m_pressedKey)
        return;
    ForgetPress();
    click();
}

void TButton::focusOutEvent(QFocusEvent *event)
{
    ForgetPress();  // a press whose release lands elsewhere acts nowhere
    QPushButton::focusOutEvent(event);
}

void TButton::hideEvent(QHideEvent *event)
{
    ForgetPress();
    QPushButton::hideEvent(event);
}

void TButton::ForgetPress()
{
    if (m_pressedKey == 0)
        return;  // leave a mouse press alone
    m_pressedKey = 0;
    setDown(false);
}

void TButton::Clicked()
{
    if (OnClick)
        RunHandler([this] { OnClick(this); });
}
