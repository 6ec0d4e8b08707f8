#pragma once
// What a window's frame offers, as X11 window managers read it. Qt already states it in
// the Motif hints from the window flags; some managers (openbox among them) keep the
// minimise button of a utility window whatever those hints say, and drop it only for
// the toolbar type, so a tool window is declared a toolbar first.

class QWidget;

// On X11 creates the native window if need be and declares its type; elsewhere nothing.
void DeclareToolWindowType(QWidget &window);
