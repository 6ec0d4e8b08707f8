/*
 * Takes a snapshot of the monitors for placing windows and reports later changes to them. The
 * snapshot's two lists share one order, so primary and activeMonitor index both.
 */
#include "window/screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TScreenInfo CurrentScreens()
{
    TScreenInfo info;
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QWidget *active = QApplication::activeWindow();
    // Null when no window of this application is active; it then matches no screen and
    // activeMonitor stays empty.
    const QScreen *activeScreen = active ? active->screen() : nullptr;
    for (int i = 0; i < screens.size(); ++i) {
        info.monitors.push_back(screens[i]->geometry());
        info.available.push_back(screens[i]->availableGeometry());
        if (screens[i] == primary)
            info.primary = i;
        if (screens[i] == activeScreen)
            info.activeMonitor = i;
        // Uniting with the initial null rectangle gives the first screen's own; 1920x1080 at (0,0)
        // and 1280x1024 at (1920,0) together span 3200x1080.
        info.desktop = info.desktop.united(screens[i]->geometry());
    }
    return info;
}

void WhenScreensChange(QObject *context, const std::function<void()> &changed)
{
    // Queued: a screen going away is still listed while its signal is sent.
    const auto watch = [context, changed](QScreen *screen) {
        // Each signal queues its own call, so one change of resolution can run changed more than
        // once.
        QObject::connect(screen, &QScreen::geometryChanged, context, changed, Qt::QueuedConnection);
        QObject::connect(screen, &QScreen::availableGeometryChanged, context, changed, Qt::QueuedConnection);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    // Gives a screen added later the same geometry connections as those present now.
    QObject::connect(qApp, &QGuiApplication::screenAdded, context, watch);
    QObject::connect(qApp, &QGuiApplication::screenAdded, context, changed, Qt::QueuedConnection);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, context, changed, Qt::QueuedConnection);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, context, changed, Qt::QueuedConnection);
}
