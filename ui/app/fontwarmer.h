#pragma once

// Makes the program's own font configuration current and reads the font caches, which
// Qt otherwise does on the GUI thread when the first window is drawn. Creates no QObject:
// it may run on any thread, and must be done before Qt's font database is first used.
void WarmUpFonts();
