#pragma once
// The application icon every window carries, from the program's own MAINICON sizes.

#include <QIcon>

// Each size (N.png) decoded into ARGB32, the X11 icon property's own format, so that no
// window converts it again when it is given its icon. A size that does not read is left
// out: a window without one size is still a window.
QIcon LoadWindowIcon();
