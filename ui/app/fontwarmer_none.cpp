#include "app/fontwarmer.h"

// Where Qt does not take its fonts from fontconfig there is nothing to read ahead.
void WarmUpFonts() {}
