#pragma once
// The look and language every desktop gets: the Fusion style with one light palette,
// whatever theme or colour scheme the desktop has, Qt's default font on the program's own
// sans, and Qt's own texts (context menus, message-box buttons) in Russian from the
// translation built into the program.

#include <QString>

class QPalette;

// The palette of a light desktop, pinned for every widget class a platform theme may
// give its own colours.
QPalette LightPalette();

// style: the style named on the command line; empty pins Fusion.
void ApplyAppearance(const QString &style = QString());

// Qt's default font, which message boxes and menus use, on the embedded sans at the size
// the platform gives it. After PinEmbeddedFaces (controls/fonts.h).
void PinApplicationFont();

// Installs Qt's Russian strings; also works on a bare QCoreApplication (the help text).
bool InstallRussianTranslation();
