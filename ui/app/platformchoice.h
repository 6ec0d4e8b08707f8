#pragma once
// Which window system the program runs on. Placement needs one that lets a program put
// its windows where it wants: X11 does (XWayland too), a Wayland compositor does not.
// So X11 is taken whenever an X display answers, native Wayland only without one, and
// with neither the program ends with one clear line instead of Qt's abort.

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
};

// requested: -platform, else QT_QPA_PLATFORM, else empty. A request is kept as it is;
// it only fails when every window system it names is one we know is missing.
TPlatformChoice ChoosePlatform(const QString &requested, const TDisplays &displays);

// Asks the display named by -display (or DISPLAY) and the Wayland socket whether they answer.
TDisplays ReachableDisplays(const QString &xDisplay);
