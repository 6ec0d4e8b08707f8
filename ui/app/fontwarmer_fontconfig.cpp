#include "app/fontwarmer.h"

#include <fontconfig/fontconfig.h>

void WarmUpFonts()
{
    // Qt's font database calls FcInit too; a second call finds the configuration loaded.
    FcInit();
}
