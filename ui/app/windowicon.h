#pragma once
// The application icon every window carries, from the program's own MAINICON sizes.

#include <QIcon>

// Each size as the build left it: unpacked pixels (N.argb, N x N ARGB32 in this
// machine's byte order) are wrapped where they lie, PNGs (N.png) are decoded. A size
// that does not read is left out: a window without one size is still a window.
QIcon LoadWindowIcon();
