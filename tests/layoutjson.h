#pragma once
// The layouts this test embeds, read as plain JSON and apart from the program's loader:
// what a test expects of a window's size, frame and controls comes from here, so a
// layout changed in its file changes what the tests expect.

#include "stepwindows.h"

#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QStringList>

#include <algorithm>

// Step `step` (from 1, in roster order) as the program embeds it.
inline QJsonObject StepLayout(int step)
{
    QFile file(QStringLiteral(":/layouts/") + StepClasses().at(step - 1)->ResourceName());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no embedded layout %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QJsonArray ControlsOf(const QJsonObject &layout) { return layout.value(QLatin1String("controls")).toArray(); }

inline QJsonObject ControlOf(const QJsonObject &layout, const QString &name)
{
    for (const QJsonValue control : ControlsOf(layout))
        if (control[QLatin1String("name")].toString() == name)
            return control.toObject();
    qFatal("the layout has no control %s", qPrintable(name));
}

inline QRect BoundsOf(const QJsonObject &control)
{
    return {control[QLatin1String("left")].toInt(), control[QLatin1String("top")].toInt(),
            control[QLatin1String("width")].toInt(), control[QLatin1String("height")].toInt()};
}

inline QSize ClientSizeOf(const QJsonObject &layout)
{
    return {layout[QLatin1String("client width")].toInt(), layout[QLatin1String("client height")].toInt()};
}

// A window whose layout names no border style can be resized.
inline QString BorderStyleOf(const QJsonObject &layout)
{
    return layout[QLatin1String("border style")].toString(QStringLiteral("bsSizeable"));
}

// The names of the controls that take the focus, in tab order.
inline QStringList TabChainOf(const QJsonObject &layout)
{
    std::vector<std::pair<int, QString>> stops;
    for (const QJsonValue control : ControlsOf(layout))
        if (control[QLatin1String("tab order")].isDouble())
            stops.emplace_back(control[QLatin1String("tab order")].toInt(), control[QLatin1String("name")].toString());
    std::sort(stops.begin(), stops.end());
    QStringList chain;
    for (const auto &stop : stops)
        chain << stop.second;
    return chain;
}

// The font a control's text is drawn in: its own, or else the window's.
inline QJsonObject FontOf(const QJsonObject &layout, const QJsonObject &control)
{
    const QString key = control[QLatin1String("font")].toString(layout[QLatin1String("font")].toString());
    return layout[QLatin1String("fonts")][key].toObject();
}

// The embedded face that draws a face the layouts name, and its weight when the style
// asks for no bold: Liberation, metric-compatible, for the Windows core fonts, and Inter
// Black for Arial Black.
struct TStandIn {
    QString family;
    QFont::Weight weight;
};

inline TStandIn StandInFor(const QString &face)
{
    if (face == QLatin1String("Times New Roman"))
        return {QStringLiteral("Liberation Serif"), QFont::Normal};
    if (face == QLatin1String("Arial Black"))
        return {QStringLiteral("Inter"), QFont::Black};
    return {QStringLiteral("Liberation Sans"), QFont::Normal};
}
