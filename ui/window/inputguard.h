#pragma once
// What a step window lets through of the mouse and keyboard just after it appears, so that
// a hand still busy with the previous step acts on nothing in this one. The step shows
// under the pointer and takes the focus at once; without this guard the second click of a
// double-click lands in whatever box lies there, and a key pressed twice, or held, types
// into the first box.
//
// - A mouse press within the system's double-click interval of the last press made before
//   the window was shown (the one that showed it) is ignored, and so are the release, the
//   double-click and the moves of that button that follow it. So is a press within that
//   interval of the last one ignored: a triple click, or a hand that keeps clicking, acts on
//   nothing here until it pauses.
// - The wheel turns nothing while a press or a key would be ignored, nor while it keeps
//   turning within the double-click interval of a notch ignored: a hand still scrolling
//   when the step appears picks no item of a list under the pointer.
// - For kKeyGuard after the window was shown every key press is ignored, and so are the
//   repeats and the release of any key whose press the window did not take: a key that
//   went down before the window showed types nothing into it.
//
// The guard watches the window's native window, where input arrives before Qt hands it to
// a control (and before a click moves the focus), so every control is covered alike. It
// starts when Show makes the window visible, not when the window system merely restores
// it from the task bar.
//
// Tests set the clock every guard reads (SetClock; tests/inputclock.h wraps it), so they
// can step past the guards without waiting:
//
//   std::chrono::milliseconds now{0};
//   TInputGuard::SetClock([&now] { return now; });
//   Form1->Show();
//   now += TInputGuard::kKeyGuard;     // Form1 now takes keys
//   ...
//   TInputGuard::SetClock(nullptr);    // back to the steady clock

#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

class TInputGuard : public QObject {
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds kKeyGuard{500};

    explicit TInputGuard(QWidget &window);

    // The window has just been made visible by the program: the guards start.
    void Shown();
    // Watches the window's native window; again after a native window is made anew.
    void Watch();

    // Whether a key press now would reach the window's controls.
    bool AcceptsKeys() const;
    // Whether a mouse press now would reach them.
    bool AcceptsMouse() const;

    // The clock all guards read; nullptr gives back the steady clock. The last press seen
    // is forgotten, its time being from the clock before.
    static void SetClock(Clock clock);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LetThroughKey(const QKeyEvent &event);
    bool LetThroughMouse(const QMouseEvent &event);
    bool LetThroughWheel();

    QWidget &m_window;
    std::chrono::milliseconds m_shownAt{0};
    std::optional<std::chrono::milliseconds> m_showingPress;  // the last press before it showed
    std::optional<std::chrono::milliseconds> m_ignoredPress;  // the last press ignored since
    std::optional<std::chrono::milliseconds> m_ignoredWheel;  // the last notch ignored since
    bool m_shown = false;
    QSet<int> m_keysTaken;              // pressed once the guard ran out, not yet released
    Qt::MouseButtons m_ignoredButtons;  // pressed too soon, not yet released
};
