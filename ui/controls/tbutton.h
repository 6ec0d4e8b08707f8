#pragma once

#include "schema/formclass.h"
#include "controls/control.h"
#include "controls/tbuttonlayout.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <chrono>
#include <functional>

// A push button that calls its click handler when clicked with the mouse, or when Space,
// Return or keypad Enter is pressed and released while it has the focus. The handler gets
// the button as sender.
//
// The keyboard is held to one act per deliberate press: the press must begin after the
// window was shown and while the button had the focus, auto-repeat never acts, and for
// kKeyGuard after its window appears the button ignores the keyboard. So a learner who
// presses Return twice, or holds it, on one step does not also press the next step's
// button, which takes the focus as soon as its window shows.
class TButton : public QPushButton {
    Q_OBJECT
public:
    using Layout = TButtonLayout;
    static constexpr TControlKind Kind = Layout::Kind;
    static constexpr std::chrono::milliseconds kKeyGuard{500};

    TButton(const TControlCommon &common, const Layout &own, QWidget *parent);

    std::function<void(TObject *sender)> OnClick;

    // Whether a key press now would count: the window has been shown for kKeyGuard.
    bool AcceptsKeys() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Clicked();
    void ForgetPress();

    QElapsedTimer m_shown;  // since the window last showed
    int m_pressedKey = 0;   // the key whose release will press the button, if any
};
