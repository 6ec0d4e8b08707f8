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
        : point.x() > rect.right()               ? point.x() - rect.right()
                                                 : 0;
    const long long dy = point.y() < rect.top() ? rect.top() - point.y()
        : point.y() > rect.bottom()             ? point.y() - rect.bottom()
                                                : 0;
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

// The one monitor whose closed rectangle holds the desktop's centre; the primary one when
// the centre lies on no monitor or on the edge two of them share. Twice the coordinates,
// so that the centre of an even-sized desktop stays exact.
int MonitorAtDesktopCentre(const TScreenInfo &s)
{
    const long long cx = 2LL * s.desktop.left() + s.desktop.width();
    const long long cy = 2LL * s.desktop.top() + s.desktop.height();
    int holder = -1;
    for (int i = 0; i < static_cast<int>(s.monitors.size()); ++i) {
        const QRect &m = s.monitors[static_cast<size_t>(i)];
        const bool holds = 2LL * m.left() <= cx && cx <= 2LL * (m.left() + m.width()) && 2LL * m.top() <= cy &&
            cy <= 2LL * (m.top() + m.height());
        if (holds && holder >= 0)
            return s.primary;
        if (holds)
            holder = i;
    }
    return holder >= 0 ? holder : s.primary;
}

// The index of the monitor that wholly holds rect, if any.
std::optional<int> MonitorHolding(const std::vector<QRect> &monitors, const QRect &rect)
{
    for (int i = 0; i < static_cast<int>(monitors.size()); ++i)
        if (monitors[static_cast<size_t>(i)].contains(rect))
            return i;
    return std::nullopt;
}

QSize OuterSize(QSize client, QMargins frame)
{
    return {client.width() + frame.left() + frame.right(), client.height() + frame.top() + frame.bottom()};
}

struct TModePlace {
    QPoint position;
    int monitor;  // whose available area keeps it reachable
};

// Centred on the desktop, unless that would split it across monitors.
TModePlace DesktopCentre(const TPlacementRequest &r)
{
    const TScreenInfo &s = r.screens;
    const QPoint centred = CentreIn(s.desktop, r.client);
    if (const auto whole = MonitorHolding(s.monitors, QRect(centred, OuterSize(r.client, r.frame))))
        return {centred, *whole};
    const int monitor = MonitorAtDesktopCentre(s);
    return {CentreIn(s.monitors.at(static_cast<size_t>(monitor)), r.client), monitor};
}

// The mode's position, before the window is kept reachable.
TModePlace ModePlace(const TPlacementRequest &r)
{
    const TScreenInfo &s = r.screens;
    if (r.mode == TPosition::poDesktopCenter)
        return DesktopCentre(r);  // never moved to the active monitor
    const QRect primary = s.monitors.at(static_cast<size_t>(s.primary));

    TPosition mode = r.mode;
    QPoint position;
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

    const int landed = MonitorAt(s.monitors, position);
    if (!s.activeMonitor || s.monitors.size() < 2 || landed == *s.activeMonitor)
        return {position, landed};
    const int active = *s.activeMonitor;
    const QRect activeRect = s.monitors.at(static_cast<size_t>(active));
    if (mode == TPosition::poScreenCenter)
        return {CentreIn(activeRect, r.client), active};
    const QPoint shifted = position + (activeRect.topLeft() - s.monitors.at(static_cast<size_t>(landed)).topLeft());
    return {PushInside(shifted, r.client, activeRect), active};
}

}  // namespace

QPoint PlaceForm(const TPlacementRequest &r)
{
    if (r.screens.monitors.empty())
        return r.stored;
    const TModePlace place = ModePlace(r);
    const QRect area = AvailableArea(r.screens, static_cast<size_t>(place.monitor));
    return PushInside(place.position, OuterSize(r.client, r.frame), area);
}

QRect PlacementArea(const TPlacementRequest &r)
{
    if (r.screens.monitors.empty())
        return {};
    return AvailableArea(r.screens, static_cast<size_t>(ModePlace(r).monitor));
}

QPoint KeepReachable(QPoint position, QSize client, QMargins frame, const TScreenInfo &screens)
{
    if (screens.monitors.empty())
        return position;
    return PushInside(position, OuterSize(client, frame), ReachableArea(position, screens));
}

QRect ReachableArea(QPoint position, const TScreenInfo &screens)
{
    if (screens.monitors.empty())
        return {};
    return AvailableArea(screens, static_cast<size_t>(MonitorAt(screens.monitors, position)));
}
