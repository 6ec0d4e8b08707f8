/*
 * Works out the factor a window is drawn at, maps layout rectangles to pixels at a factor, and
 * finds how small a resizable window may get. The one piece of state is a process-wide desktop
 * factor, clamped when it is set. The rest depends on arguments alone.
 */
#include "window/fitscale.h"

#include <algorithm>
#include <cmath>

double FitScale(QSize client, QMargins frame, QSize available)
{
    if (client.isEmpty() || available.isEmpty())  // nothing to fit, or no screen known
        return 1;
    if (client.width() <= available.width() && client.height() + frame.top() <= available.height())
        return 1;
    const double across = double(available.width() - frame.left() - frame.right()) / client.width();
    const double down = double(available.height() - frame.top() - frame.bottom()) / client.height();
    // Client 1000x800 under a 30-pixel title bar, no other border, in 1000x630: across is 1, down
    // 600/800, so 0.75. A frame larger than the area gives a negative quotient, which the clamp
    // lifts to kMinFitScale.
    return std::clamp(std::min(across, down), kMinFitScale, 1.0);
}

namespace {

double g_desktopScaleBelowOne = 1;

}  // namespace

void SetDesktopScaleBelowOne(double scale) { g_desktopScaleBelowOne = std::clamp(scale, kMinFitScale, 1.0); }

double DesktopScaleBelowOne() { return g_desktopScaleBelowOne; }

namespace {

int Scaled(int coordinate, double scale) { return int(std::lround(coordinate * scale)); }

}  // namespace

QRect ScaledRect(const QRect &layout, double scale)
{
    if (scale == 1)
        return layout;
    // Left 3, width 5 at 0.5: edges 1.5 and 4 become 2 and 4, width 2. Rounding the width itself
    // would give 3 and overlap a neighbour starting at 8.
    const int left = Scaled(layout.left(), scale);
    const int top = Scaled(layout.top(), scale);
    return {left, top, Scaled(layout.left() + layout.width(), scale) - left,
            Scaled(layout.top() + layout.height(), scale) - top};
}

QSize ScaledSize(QSize layout, double scale) { return ScaledRect(QRect(QPoint(0, 0), layout), scale).size(); }

QSize SmallestReachable(const std::vector<QRect> &whole, const std::vector<QRect> &part)
{
    QSize smallest(0, 0);
    const auto reach = [&smallest](int right, int bottom) {
        smallest = smallest.expandedTo(QSize(right, bottom));
    };
    for (const QRect &r : whole)
        reach(r.left() + r.width(), r.top() + r.height());
    for (const QRect &r : part)
        reach(r.left() + std::min(r.width(), kReachablePart), r.top() + std::min(r.height(), kReachablePart));
    return smallest;
}
