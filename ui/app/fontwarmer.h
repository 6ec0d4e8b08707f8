#pragma once

// Reads the system's font configuration and font cache, which Qt otherwise does on the
// GUI thread when the first window is built. Creates no QObject: it may run on any
// thread, at any time before or while Qt starts.
void WarmUpFonts();
