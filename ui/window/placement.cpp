#include "window/placement.h"

#include <climits>
#include <cstdlib>

namespace {

QPoint CentreIn(const QRect &area, QSize client)
{
    return {area.left() + (area.width() - client.width()) / 2, area.top() + (area.height() - client.height()) / 2};
}

long long DistanceSquared(const QRect &rect, QPoint point)
{
    const long long dx = point.x() < rect.left() ? rect.left() - point.x()
                         : point.x() > rect.right() ? point.x() - rect.right() : 0;
    const long long dy = point.y() < rect.top() ? rect.top() - point.y()
                         : point.y() > rect.bottom() ? point.y() - rect.bottom() : 0;
    return dx * dx + dy * dy;
}

// Right and bottom edges first, then left and top, so a window larger than the
// monitor ends up with its top-left corner on it.
QPoint PushInside(QPoint position, QSize size, const QRect &monitor)
{
    if (position.x() + size.width() > monitor.left() + monitor.width())
        position.setX(monitor.left() + monitor.width() - size.width());
    if (position.y() + size.height() > monitor.top() + monitor.height())
        position.setY(monitor.top() + monitor.height() - size.height());
    if (position.x() < monitor.left())
        position.setX(monitor.left());
    if (position.y() < monitor.top())
        position.setY(monitor.top());
    return position;
}

// The monitor a point lies on, or the nearest one when it lies on none.
int MonitorAt(const std::vector<QRect> &monitors, QPoint point)
{
    int best = 0;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
        const long long distance = DistanceSquared(monitors[i], point);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QRect AvailableArea(const TScreenInfo &s, size_t monitor)
{
    return monitor < s.available.size() ? s.available[monitor] : s.monitors.at(monitor);
}

// The mode's position, before the window is kept reachable.
QPoint ModePosition(const TPlacementRequest &r)
{
    const TScreenInfo &s = r.screens;
    if (s.monitors.empty())
        return r.stored;
    const QRect primary = s.monitors.at(static_cast<size_t>(s.primary));

    TPosition mode = r.mode;
    QPoint position;
    if (mode == TPosition::poDesktopCenter)
        return CentreIn(s.desktop, r.client);  // never moved between monitors
    if (mode == TPosition::poMainFormCenter && r.isMainForm) {
        position = r.stored;
    } else if (mode == TPosition::poMainFormCenter && r.mainForm) {
        const QRect &main = *r.mainForm;
        position = {main.left() + (main.width() - r.client.width()) / 2,
                    main.top() + (main.height() - r.client.height()) / 2};
    } else {
        mode = TPosition::poScreenCenter;
        position = CentreIn(primary, r.client);
    }

    if (!s.activeMonitor || s.monitors.size() < 2)
        return position;
    const QRect active = s.monitors.at(static_cast<size_t>(*s.activeMonitor));
    const QRect landed = s.monitors.at(static_cast<size_t>(MonitorAt(s.monitors, position)));
    if (landed == active)
        return position;
    if (mode == TPosition::poScreenCenter)
        return CentreIn(active, r.client);
    return PushInside(position + (active.topLeft() - landed.topLeft()), r.client, active);
}

}  // namespace

QPoint PlaceForm(const TPlacementRequest &r)
{
    const TScreenInfo &s = r.screens;
    const QPoint position = ModePosition(r);
    if (s.monitors.empty())
        return position;
    QRect area;
    if (r.mode == TPosition::poDesktopCenter) {  // spans the monitors on purpose
        for (size_t i = 0; i < s.monitors.size(); ++i)
            area = area.united(AvailableArea(s, i));
    } else {
        area = AvailableArea(s, static_cast<size_t>(MonitorAt(s.monitors, position)));
    }
    const QSize outer(r.client.width() + r.frame.left() + r.frame.right(),
                      r.client.height() + r.frame.top() + r.frame.bottom());
    return PushInside(position, outer, area);
}
