#pragma once
// How large a window's layout is drawn: a pure function of its client size, its frame
// and the usable area of the monitor it goes on, so the rule can be checked by table.
// Sizes are in the screen's own pixels as Qt gives them (the desktop's scale applied).
//
// A window whose client area and title bar fit is drawn at 1, exactly as laid out, even
// where the frame's other edges, a pixel or a few of border, reach past the area: a page
// drawn a fraction smaller to spare them would be blurred for nothing. One that does not
// is drawn at the largest factor that makes it fit, in both directions, frame and all;
// the frame keeps its own size. Below kMinFitScale nothing of a page can be read, and a window is
// drawn at that, kept reachable by its corner as any window that cannot fit. With no
// usable area known (no screen yet) a window is drawn at 1.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

inline constexpr double kMinFitScale = 0.25;

double FitScale(QSize client, QMargins frame, QSize available);

// A desktop scaled below 1 (QT_SCALE_FACTOR=0.75). Qt's painting never draws below one
// device pixel a pixel, so such a factor is not left to Qt but taken before it starts and
// drawn as a layout factor of the program's own: every window at most this.
void SetDesktopScaleBelowOne(double scale);
double DesktopScaleBelowOne();

// A layout rectangle at `scale`: each edge rounded on its own, so that neighbouring
// controls stay neighbours and every edge lies within half a pixel of its exact place.
QRect ScaledRect(const QRect &layout, double scale);
QSize ScaledSize(QSize layout, double scale);

// The smallest client size of a resizable window at which every control can still be
// used: each of `whole` shows entirely (a button's caption), each of `part` at least its
// first kReachablePart pixels across and down (a box to click into, its caret seen).
inline constexpr int kReachablePart = 32;
QSize SmallestReachable(const std::vector<QRect> &whole, const std::vector<QRect> &part);
