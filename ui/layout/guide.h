#pragma once
// What a window's guide says and checks in guided mode: the instruction band, the rule of
// each box in the order the learner meets them, the step's button and what a click beside
// the controls is told. Read from the layout's "guide" section (guideloader.h); a window
// without one is not guided.

#include "controls/control.h"
#include "controls/tbuttonlayout.h"
#include "schema/values.h"

#include <QHash>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

enum class TGuideRuleKind {
    NotEmpty,   // something besides spaces
    Pattern,    // the whole text matches a regular expression
    MinLength,  // at least so many characters
    EqualTo,    // not empty, and the same text as another box, or as a label's caption
    Chosen,     // an item of a list picked
};

inline constexpr TNamed<TGuideRuleKind> kGuideRuleNames[] = {
    {"not empty", TGuideRuleKind::NotEmpty},   {"pattern", TGuideRuleKind::Pattern},
    {"min length", TGuideRuleKind::MinLength}, {"equal to", TGuideRuleKind::EqualTo},
    {"chosen", TGuideRuleKind::Chosen},
};

struct TGuideBox {
    QString control;
    TGuideRuleKind rule = TGuideRuleKind::NotEmpty;
    QString pattern;  // Pattern: checked to compile when loaded
    int length = 0;   // MinLength
    QString other;    // EqualTo: the box or label it must equal
    QString ask;      // the band while this box is the next to fill
    QString mend;     // the band when the button was pressed with this box wrong
};

// A control the guide adds to its window.
struct TGuideButton {
    TControlCommon common;
    TButtonLayout own;
};

// A part of the page that a click is answered on, with its own text.
struct TGuideArea {
    QString name;
    QRect rect;
    QString text;
};

struct TGuideLayout {
    QRect band;                       // in the window's client area
    int bandMargin = 0;               // between the band's sides and its text
    TFontSpec font;                   // the band's text
    std::optional<int> clientHeight;  // the window's client height in guided mode, if it grows
    int retries = 0;                  // failed presses of the button before the next one goes on anyway
    QString praise;                   // said first when the window opens, for the step before
    QString strayClick;               // a click on nothing the learner needs
    QString button;                   // the step's button
    QString buttonAsk;                // the band once every box is right
    QString giveUp;                   // said on the next window when the button went on regardless
    QString noSpeech;                 // said first once, when prompts were asked to be spoken and cannot be
    std::vector<TGuideBox> boxes;     // by rising tab order
    std::vector<TGuideArea> areas;
    std::optional<TGuideButton> again;  // a button that starts the lesson again
};
