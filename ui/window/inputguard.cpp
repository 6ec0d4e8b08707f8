#include "window/inputguard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace {

using std::chrono::milliseconds;

TInputGuard::Clock &ClockInUse()
{
    static TInputGuard::Clock clock;
    return clock;
}

milliseconds DoubleClickInterval() { return milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }

bool Within(const std::optional<milliseconds> &since, milliseconds now, milliseconds interval)
{
    return since && now - *since < interval;
}

milliseconds Now()
{
    if (const TInputGuard::Clock &clock = ClockInUse())
        return clock();
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// The last mouse press any step window saw: the one that shows the next step, if a click
// shows it.
std::optional<milliseconds> &LastPress()
{
    static std::optional<milliseconds> press;
    return press;
}

// A key as the keyboard knows it: its release carries the same code even when a modifier
// pressed meanwhile changes the symbol. Events made up without a keyboard have only the key.
int KeyIdentity(const QKeyEvent &event)
{
    return event.nativeScanCode() != 0 ? -static_cast<int>(event.nativeScanCode()) : event.key();
}

}  // namespace

TInputGuard::TInputGuard(QWidget &window) : QObject(&window), m_window(window) {}

void TInputGuard::SetClock(Clock clock)
{
    ClockInUse() = std::move(clock);
    LastPress().reset();  // a time read from another clock
}

void TInputGuard::Shown()
{
    m_shown = true;
    m_shownAt = Now();
    m_showingPress = LastPress();
    m_ignoredPress.reset();
    m_ignoredWheel.reset();
    m_keysTaken.clear();
    m_ignoredButtons = Qt::NoButton;
}

void TInputGuard::Watch()
{
    if (QWindow *window = m_window.windowHandle())
        window->installEventFilter(this);  // once: installing again only moves it to the front
}

bool TInputGuard::AcceptsKeys() const { return m_shown && Now() - m_shownAt >= kKeyGuard; }

bool TInputGuard::AcceptsMouse() const
{
    const milliseconds now = Now();
    const milliseconds doubleClick = DoubleClickInterval();
    return !Within(m_showingPress, now, doubleClick) && !Within(m_ignoredPress, now, doubleClick);
}

bool TInputGuard::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return !LetThroughKey(*static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return !LetThroughMouse(*static_cast<QMouseEvent *>(event));
    case QEvent::Wheel:
        return !LetThroughWheel();
    default:
        return false;
    }
}

bool TInputGuard::LetThroughKey(const QKeyEvent &event)
{
    const int key = KeyIdentity(event);
    if (event.type() == QEvent::KeyPress && !event.isAutoRepeat()) {
        if (!AcceptsKeys())
            return false;
        m_keysTaken.insert(key);
        return true;
    }
    if (!m_keysTaken.contains(key))
        return false;  // a repeat or release of a press the window did not take
    if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat())
        m_keysTaken.remove(key);
    return true;
}

bool TInputGuard::LetThroughMouse(const QMouseEvent &event)
{
    m_ignoredButtons &= event.buttons() | event.button();  // released where the window did not see it
    switch (event.type()) {
    case QEvent::MouseButtonPress: {
        const bool tooSoon = !AcceptsMouse();
        LastPress() = Now();
        if (tooSoon) {
            m_ignoredPress = LastPress();
            m_ignoredButtons |= event.button();
        }
        return !tooSoon;
    }
    case QEvent::MouseButtonDblClick:
        return !(m_ignoredButtons & event.button());
    case QEvent::MouseButtonRelease: {
        const bool ignored = m_ignoredButtons & event.button();
        m_ignoredButtons &= ~event.button();
        return !ignored;
    }
    default:
        return !(event.buttons() & m_ignoredButtons);
    }
}

bool TInputGuard::LetThroughWheel()
{
    const milliseconds now = Now();
    if (AcceptsKeys() && AcceptsMouse() && !Within(m_ignoredWheel, now, DoubleClickInterval()))
        return true;
    m_ignoredWheel = now;
    return false;
}
