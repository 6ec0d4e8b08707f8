#pragma once
// The records a step window is built from. A layout file is parsed and checked into
// these (layoutloader.h) before any widget exists; the builder then only applies them.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TGraphic;

enum class TBorderStyle { bsSingle, bsToolWindow, bsSizeable };
enum class TPosition { poScreenCenter, poDesktopCenter, poMainFormCenter };
enum class TControlKind { Image, Label, Edit, ComboBox, Memo, Button };
enum class TColor { clDefault, clWhite, clBlack };
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqCleartype };
enum class TComboBoxStyle { csDropDownList };
enum class TBiDiMode { bdLeftToRight };

// Windows character-set codes; only the ones a layout may name.
enum class TFontCharset { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

struct TFontStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct TFontSpec {
    QString name;
    int height = 0;  // negative: character height in pixels, internal leading excluded
    TColor color = TColor::clBlack;
    TFontStyles style;
    TFontCharset charset = TFontCharset::DEFAULT_CHARSET;
    TFontPitch pitch = TFontPitch::fpDefault;
    TFontQuality quality = TFontQuality::fqDefault;
};

struct TControlLayout {
    TControlKind kind = TControlKind::Image;
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::optional<TFontSpec> font;  // none: the window font

    // TImage
    QString pictureName;
    std::shared_ptr<const TGraphic> picture;
    // TLabel, TButton
    QString caption;
    // TLabel
    TColor color = TColor::clDefault;
    bool transparent = true;
    // TEdit, TComboBox, TMemo, TButton
    int tabOrder = -1;
    // TEdit: the character shown for each one typed; none shows the text itself
    std::optional<QChar> passwordChar;
    // TComboBox
    QStringList items;
    TComboBoxStyle style = TComboBoxStyle::csDropDownList;
    int itemHeight = 0;
    // TMemo
    TBiDiMode bidiMode = TBiDiMode::bdLeftToRight;
    // TButton: name of the owning form's handler
    QString onClick;

    bool IsWindowed() const { return kind != TControlKind::Image && kind != TControlKind::Label; }
};

struct TFormLayout {
    QString resourceName;  // TFORM1 …, for messages
    QString className;
    QString name;
    QString caption;
    QPoint storedPos;  // outer top-left, used only where the placement mode keeps it
    QSize clientSize;
    TBorderStyle borderStyle = TBorderStyle::bsSizeable;
    TPosition position = TPosition::poScreenCenter;
    std::vector<TControlLayout> controls;
};

QString KindName(TControlKind kind);
