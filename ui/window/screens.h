#pragma once

#include "window/placement.h"

// The monitors as the window system reports them now.
TScreenInfo CurrentScreens();
