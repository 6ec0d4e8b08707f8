#include "app/fontwarmer.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace {

// The program draws its own texts with the faces it carries. The system's font folders
// stay listed, so that whatever a learner types (other scripts, emoji) still finds a face
// that has it; the system's rule files are not read: parsing some fifty of them cost
// more than the rest of fontconfig's start, and none decides how the steps look. Qt's
// generic families, which message boxes and menus use, go to the faces the program
// carries, so that they read the same on every system, and so does any family that is
// not there.
constexpr char kConfiguration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same"><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>Sans Serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>Liberation Serif</family></prefer></alias>
  <alias binding="same"><family>monospace</family>
    <prefer><family>Liberation Mono</family><family>DejaVu Sans Mono</family></prefer>
    <default><family>Liberation Sans</family></default></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)";

// Someone who names a configuration of their own gets it.
bool ConfigurationNamedOutside()
{
    return std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr;
}

}  // namespace

void WarmUpFonts()
{
    if (!ConfigurationNamedOutside()) {
        FcConfig *config = FcConfigCreate();
        if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(kConfiguration), FcTrue) &&
            FcConfigBuildFonts(config) && FcConfigSetCurrent(config)) {
            FcConfigDestroy(config);  // the current configuration holds its own reference
            return;
        }
        if (config)
            FcConfigDestroy(config);
    }
    // Qt's font database calls FcInit too; a second call finds the configuration loaded.
    FcInit();
}
