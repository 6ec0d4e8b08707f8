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
    const QScreen *activeScreen = active ? active->screen() : nullptr;
    for (int i = 0; i < screens.size(); ++i) {
        info.monitors.push_back(screens[i]->geometry());
        info.available.push_back(screens[i]->availableGeometry());
        if (screens[i] == primary)
            info.primary = i;
        if (screens[i] == activeScreen)
            info.activeMonitor = i;
        info.desktop = info.desktop.united(screens[i]->geometry());
    }
    return info;
}
