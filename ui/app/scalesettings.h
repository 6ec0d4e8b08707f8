#pragma once
// The desktop's scale as the environment and the window system set it. A window can be
// drawn at a factor from kMinScale to kMaxScale; a setting outside that (a negative or
// zero factor, not a number, a DPI of a hundred thousand) would give a window of a few
// pixels or of Qt's largest size, or none at all.

#include <QString>

#include <optional>

inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 8;

// Why `value` of the environment variable `name` (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS
// or QT_FONT_DPI) gives no scale in that range; none when it does, or is not one of these.
std::optional<QString> ScaleSettingFault(const QString &name, const QString &value);

// Before Qt starts: a QT_SCALE_FACTOR, or a single QT_SCREEN_SCALE_FACTORS, from kMinScale
// to below 1 is taken from Qt and drawn by the windows themselves (window/fitscale.h),
// since Qt draws nothing smaller than 1:1.
void TakeScaleBelowOne();

// Before Qt starts: each of those variables whose value is at fault is unset, so that the
// windows are drawn at the window system's scale, and a line on stderr says so.
void DropFaultyScaleSettings(const QString &programName);

// Once Qt has started: a line naming the window system's setting (Xft.dpi on X11) when a
// screen's scale still lies outside the range; the program then ends with kExitRefused.
std::optional<QString> ScreenScaleFault();
