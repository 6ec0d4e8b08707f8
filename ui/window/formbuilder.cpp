/*
 * Builds a window's controls from its layout in successive passes. The first creates and binds
 * them, filling a map by name and a list of those that take focus. The later passes use these to
 * link labels to their targets, raise the focusable controls and chain them in tab order.
 */
#include "window/formbuilder.h"

#include "controls/fonts.h"
#include "controls/tbutton.h"
#include "controls/tcombobox.h"
#include "controls/tedit.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/tmemo.h"
#include "window/tform.h"

#include <QHash>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace {

// A control of the layout's kind, from its common fields and its kind's own.
QWidget *CreateControl(const TControlLayout &c, TForm &form)
{
    // The layout kind held in c.own names its widget class as Control, so a new kind needs that
    // alias and a constructor taking these three arguments, or this does not compile. The form is
    // passed as the parent.
    return std::visit(
        [&](const auto &own) -> QWidget * {
            using Control = typename std::decay_t<decltype(own)>::Control;
            return new Control(c, own, &form);
        },
        c.own);
}

Qt::WindowFlags FrameFlags(TBorderStyle style)
{
    switch (style) {
    case TBorderStyle::bsToolWindow:
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case TBorderStyle::bsSingle:
        // A window of fixed size has nothing to maximise to: no dead button for it.
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    // Leaves the switch for the return below, which also serves any value outside the enumeration.
    case TBorderStyle::bsSizeable:
        break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

}  // namespace

void BuildForm(TForm &form, TFormLayout layout, const TFormClass &formClass)
{
    form.setObjectName(layout.name);
    form.setWindowFlags(FrameFlags(layout.borderStyle));
    form.setWindowTitle(layout.caption);
    ApplyFont(form, layout.font);  // inherited by every control without a font of its own
    if (layout.borderStyle == TBorderStyle::bsSizeable)
        form.resize(layout.clientSize);
    else
        form.setFixedSize(layout.clientSize);

    std::vector<std::pair<int, QWidget *>> focusable;
    QHash<QString, QWidget *> byName;
    for (const TControlLayout &c : layout.controls) {
        QWidget *control = CreateControl(c, form);
        byName.insert(c.name, control);
        if (const TFormClass::MemberSlot *member = formClass.FindMember(c.name))
            member->bind(form, control);
        // The cast relies on TButtonLayout naming TButton as its Control. The closure copies the
        // handler's call but holds the form by reference, so it must not be called once the form
        // is gone.
        if (const auto *own = std::get_if<TButtonLayout>(&c.own); own && !own->onClick.isEmpty()) {
            const TFormClass::HandlerSlot *handler = formClass.FindHandler(own->onClick);
            static_cast<TButton *>(control)->OnClick = [&form, call = handler->call](TObject *sender) {
                call(form, sender);
            };
        }
        if (c.TakesFocus())
            focusable.emplace_back(c.tabOrder, control);
    }

    // A pass of its own, because a label may name a control that comes later in the list and is
    // not in byName until the first loop ends.
    for (const TControlLayout &c : layout.controls)
        if (const auto *own = std::get_if<TLabelLayout>(&c.own); own && !own->focusControl.isEmpty())
            static_cast<TLabel *>(byName.value(c.name))->SetFocusControl(byName.value(own->focusControl));

    // Native controls lie above every picture and label, whatever their place in the list.
    for (auto &[tabOrder, control] : focusable)
        control->raise();
    // Stable, so equal tab orders keep list order: A, B, C with 2, 0, 2 chain as B, A, C. Sorting
    // after the raise leaves the stacking in list order.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<QWidget *> tabChain;
    for (auto &[tabOrder, control] : focusable) {
        if (!tabChain.empty())
            QWidget::setTabOrder(tabChain.back(), control);
        tabChain.push_back(control);
    }
    form.SetTabChain(std::move(tabChain));
    // Moved last, since the loops above read the controls in place.
    form.SetLayout(std::move(layout));
}
