#pragma once
// Which window system the program runs on. Placement needs one that lets a program put
// its windows where it wants: X11 does (XWayland too), a Wayland compositor does not.
// So X11 is taken whenever an X display answers, native Wayland only without one, and
// with neither the program ends with one clear line instead of Qt's abort. A window system
// that is no desktop of a learner's (vnc listens on the network, linuxfb and eglfs take
// the whole console) is refused, however it is asked for.

#include <QString>

struct TDisplays {
    bool x11 = false;      // an X display answers (DISPLAY or -display)
    bool wayland = false;  // a Wayland compositor's socket answers
    QString xName;         // the X display asked, empty when none is named
};

struct TPlatformChoice {
    QString platform;  // the QT_QPA_PLATFORM to set; empty: leave Qt's choice alone
    QString notice;    // one line for stderr, or empty
    QString failure;   // why no window can be shown; empty when one can
    QString refused;   // why the window system asked for is not taken; empty when it is
};

// requested: -platform, else QT_QPA_PLATFORM, else empty. A request naming any window
// system the trainer does not run on is refused; else it is kept as it is, and only fails
// when every window system it names is one we know is missing.
TPlatformChoice ChoosePlatform(const QString &requested, const TDisplays &displays);

// Asks the display named by -display (or DISPLAY) and the Wayland socket whether they answer.
// An X server that takes the connection but says nothing within kDisplayPatienceSeconds counts as
// not answering.
TDisplays ReachableDisplays(const QString &xDisplay);

inline constexpr int kDisplayPatienceSeconds = 4;
