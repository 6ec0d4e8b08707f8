#pragma once

#include "window/placement.h"

#include <QObject>

#include <functional>

// The monitors as the window system reports them now.
TScreenInfo CurrentScreens();

// Calls `changed` once the event loop is back after a screen came or went, the primary one
// changed, or a screen's geometry or usable area changed (a resolution set anew, a
// projector plugged in, a panel added), for as long as `context` lives.
void WhenScreensChange(QObject *context, const std::function<void()> &changed);
