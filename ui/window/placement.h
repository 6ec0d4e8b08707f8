#pragma once
// Where a window goes each time it becomes visible: a pure function of the placement
// mode, the window's sizes and the screens, so every rule can be checked by table.
// Positions are of the window's outer top-left corner; sizes are client sizes, so the
// frame plays no part in centring. Quotients truncate toward zero; nothing is clamped
// except where a window is moved onto the active monitor.

#include "layout/values.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

struct TScreenInfo {
    std::vector<QRect> monitors;
    int primary = 0;                   // index into monitors
    QRect desktop;                     // the rectangle spanning all monitors
    std::optional<int> activeMonitor;  // the monitor of the currently active window, if any
};

struct TPlacementRequest {
    TPosition mode = TPosition::poScreenCenter;
    QSize client;
    QPoint stored;                   // the layout's left and top
    bool isMainForm = false;
    std::optional<QRect> mainForm;   // the main window's outer top-left and client size
    TScreenInfo screens;
};

QPoint PlaceForm(const TPlacementRequest &request);

