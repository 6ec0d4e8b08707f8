#pragma once

#include "placement.h"

// The monitors as the window system reports them now.
TScreenInfo CurrentScreens();
