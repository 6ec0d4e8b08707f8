#pragma once
// The values a layout field may take, and the names a layout spells them with.

#include <QString>

enum class TBorderStyle { bsSingle, bsToolWindow, bsSizeable };
enum class TPosition { poScreenCenter, poDesktopCenter, poMainFormCenter };
enum class TControlKind { Image, Label, Edit, ComboBox, Memo, Button };  // in the order of TKindLayout
enum class TColor { clDefault, clWhite, clBlack };
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqCleartype };

struct TFontStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const TFontStyles &) const = default;
};

struct TFontSpec {
    QString name;
    int height = 0;  // negative: character height in pixels, internal leading excluded
    TColor color = TColor::clBlack;
    TFontStyles style;
    TFontPitch pitch = TFontPitch::fpDefault;        // fixed pitch asks for a monospaced face
    TFontQuality quality = TFontQuality::fqDefault;  // whether the letters are antialiased

    bool operator==(const TFontSpec &) const = default;
};

// How a layout spells each value of an enumeration, in the order messages list them.
template <class E>
struct TNamed {
    const char *name;
    E value;
};

inline constexpr TNamed<TColor> kColorNames[] = {
    {"clDefault", TColor::clDefault},
    {"clWhite", TColor::clWhite},
    {"clBlack", TColor::clBlack},
};
