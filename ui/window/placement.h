#pragma once
// Where a window goes each time it becomes visible: a pure function of the placement
// mode, the window's sizes and the screens, so every rule can be checked by table.
// Positions are of the window's outer top-left corner; sizes are client sizes, so the
// frame plays no part in centring. Quotients truncate toward zero.
//
// A desktop-centred window that would lie across a monitor's edge is centred instead on the
// monitor holding the desktop's centre (the primary one when that centre lies between
// monitors), so that no window opens split across two screens.
//
// Last comes one rule that keeps every window reachable: one that would reach past the
// right or bottom edge of its monitor's available area (frame included) moves left or up
// just enough to fit, and none has its title bar above that area's top edge or left of
// its left edge. A window that fits stays exactly where the modes put it.

#include "schema/values.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

struct TScreenInfo {
    std::vector<QRect> monitors;
    std::vector<QRect> available;      // each monitor less its panels; empty: the whole monitors
    int primary = 0;                   // index into monitors
    QRect desktop;                     // the rectangle spanning all monitors
    std::optional<int> activeMonitor;  // the monitor of the currently active window, if any
};

struct TPlacementRequest {
    TPosition mode = TPosition::poScreenCenter;
    QSize client;
    QPoint stored;  // the layout's left and top
    bool isMainForm = false;
    std::optional<QRect> mainForm;  // the main window's outer top-left and client size
    QMargins frame;                 // the window manager's frame, as far as it is known yet
    TScreenInfo screens;
};

QPoint PlaceForm(const TPlacementRequest &request);
// The usable area of the monitor whose edges keep the window reachable where its mode puts it.
QRect PlacementArea(const TPlacementRequest &request);

// The reachability rule alone, for a window already shown whose screens have changed under
// it: its frame's top-left corner at `position` and the monitor it lies on (or the nearest).
QPoint KeepReachable(QPoint position, QSize client, QMargins frame, const TScreenInfo &screens);
// The usable area of the monitor a window at `position` is kept on.
QRect ReachableArea(QPoint position, const TScreenInfo &screens);
