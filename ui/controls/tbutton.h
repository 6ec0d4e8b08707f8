#pragma once

#include "schema/formclass.h"
#include "controls/control.h"
#include "controls/tbuttonlayout.h"

#include <QPushButton>

#include <functional>

// A push button that calls its click handler when clicked with the mouse, or when Space,
// Return or keypad Enter is pressed and released while it has the focus. The handler gets
// the button as sender.
//
// The keyboard is held to one act per deliberate press: the press must begin while the
// button has the focus and auto-repeat never acts. Together with the window's input guard
// (window/inputguard.h), which lets no key through just after the window shows, a learner
// who presses Return twice, or holds it, on one step does not also press the next step's
// button, which takes the focus as soon as its window shows.
class TButton : public QPushButton {
    Q_OBJECT
public:
    using Layout = TButtonLayout;
    static constexpr TControlKind Kind = Layout::Kind;

    TButton(const TControlCommon &common, const Layout &own, QWidget *parent);

    std::function<void(TObject *sender)> OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Clicked();
    void ForgetPress();

    int m_pressedKey = 0;  // the key whose release will press the button, if any
};
