#pragma once
// The records a step window is built from. A layout file is parsed and checked into
// these (layoutloader.h) before any widget exists; the builder then only applies them.

#include "controls/control.h"
#include "controls/kinds.h"
#include "layout/guide.h"
#include "schema/values.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <variant>
#include <vector>

struct TControlLayout : TControlCommon {
    TControlKind kind = TControlKind::Image;
    TKindLayout own;  // the fields of its kind alone

    template <class Own>
    const Own &As() const
    {
        return std::get<Own>(own);
    }
    bool TakesFocus() const { return tabOrder >= 0; }

    // Field by field, its kind's own record included, so a field added anywhere is compared.
    bool operator==(const TControlLayout &) const = default;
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
    std::optional<TFontSpec> font;  // the font of controls without their own; none: the toolkit's
    std::vector<TControlLayout> controls;
    std::optional<TGuideLayout> guide;  // what guided mode adds, for a window that has it
};
