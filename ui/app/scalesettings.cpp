/*
 * Checks the scale settings before Qt reads them, and the screens' resulting scale once Qt runs.
 * ScaleSettingFault judges one variable's value without changing anything, and
 * DropFaultyScaleSettings unsets what it faults. TakeScaleBelowOne moves a single small factor
 * from the environment to the windows' own scaling. The range test and its wording are shared by
 * the checks on both sides of Qt's start.
 */
#include "app/scalesettings.h"

#include "window/fitscale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

bool InRange(double scale) { return std::isfinite(scale) && scale >= kMinScale && scale <= kMaxScale; }

QString OutOfRange() { return QStringLiteral("a scale from %1 to %2 is taken").arg(kMinScale).arg(kMaxScale); }

// "1.5", or a list "1;2" or "HDMI-1=1;DP-1=2" with one factor for each screen. A factor
// below 1 for some screens alone cannot be drawn (Qt draws nothing smaller than 1:1, and
// the windows' own factor is one for every screen); one for all is taken as
// QT_SCALE_FACTOR is.
std::optional<QString> ScreenFactorsFault(const QString &value)
{
    const QStringList entries = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        bool ok = false;
        // The last field after "=" is the factor: "HDMI-1=1.5" gives 1.5, and a bare "1.5" is its
        // own last field.
        const double factor = entry.section(QLatin1Char('='), -1).trimmed().toDouble(&ok);
        if (!ok || !InRange(factor))
            return QStringLiteral("%1 is no factor: %2").arg(entry, OutOfRange());
        // "0.8" passes, while "0.8;1" and "DP-1=0.8" are faults, the latter even with one screen
        // attached.
        if (factor < 1 && (entries.size() > 1 || entry.contains(QLatin1Char('='))))
            return QStringLiteral("%1: a factor below 1 is taken for every screen alike").arg(entry);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> ScaleSettingFault(const QString &name, const QString &value)
{
    if (value.trimmed().isEmpty())
        return std::nullopt;  // unset, as Qt reads it
    bool ok = false;
    if (name == QLatin1String("QT_SCALE_FACTOR")) {
        const double factor = value.trimmed().toDouble(&ok);
        if (!ok || !InRange(factor))
            return OutOfRange();
    } else if (name == QLatin1String("QT_SCREEN_SCALE_FACTORS")) {
        return ScreenFactorsFault(value);
    } else if (name == QLatin1String("QT_FONT_DPI")) {
        // 96 dots per inch is a scale of 1, so 48 to 768 are taken. Dividing by 96.0 keeps the
        // fraction; whole-number division would make 767 a scale of 7.
        const int dpi = value.trimmed().toInt(&ok);
        if (!ok || !InRange(dpi / 96.0))
            return QStringLiteral("%1 in dots per inch").arg(OutOfRange());
    }
    return std::nullopt;
}

void TakeScaleBelowOne()
{
    double taken = 1;
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        bool ok = false;
        // A list such as "0.8;1" does not parse as one number, so it stays in the environment for
        // DropFaultyScaleSettings to judge.
        const double factor = qEnvironmentVariable(name).trimmed().toDouble(&ok);  // a single factor
        if (!ok || !InRange(factor) || factor >= 1)
            continue;
        qunsetenv(name);
        // Qt multiplies the two settings, so 0.8 and 0.75 together become 0.6 here. Each is unset
        // first, or Qt would apply it a second time.
        taken *= factor;
    }
    SetDesktopScaleBelowOne(taken);
}

void DropFaultyScaleSettings(const QString &programName)
{
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) {
        const QString value = qEnvironmentVariable(name);
        const std::optional<QString> fault = ScaleSettingFault(QLatin1String(name), value);
        if (!fault)
            continue;
        qunsetenv(name);
        const QString line =
            QStringLiteral("%1: %2=%3 не принят, окна в обычном масштабе / %2=%3 is ignored (%4): the windows are "
                           "drawn at the desktop's own scale\n")
                .arg(programName, QLatin1String(name), value, *fault);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}

std::optional<QString> ScreenScaleFault()
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const double scale = screen->devicePixelRatio();
        if (InRange(scale))
            continue;
        const QString setting = QGuiApplication::platformName() == QLatin1String("xcb")
            ? QStringLiteral("Xft.dpi")
            : QStringLiteral("the desktop's scale");
        // Chained arg() calls fill the lowest number left: the setting goes to %1 in both halves,
        // then the scale to %2 and the range to %3. Only the first screen out of range is
        // reported.
        return QStringLiteral("масштаб экрана %2 от %1 не годится / %1 gives the screen a scale of %2; %3")
            .arg(setting)
            .arg(scale)
            .arg(OutOfRange());
    }
    return std::nullopt;
}
