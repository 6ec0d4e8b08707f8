#pragma once
// Layout values as a failed comparison prints them: by the names a layout spells them with.

#include "schema/values.h"

#include <QByteArray>

#include <utility>

template <class E, size_t N>
char *NamedIn(const std::pair<E, const char *> (&names)[N], E value)
{
    for (const auto &[named, name] : names)
        if (named == value)
            return qstrdup(name);
    return qstrdup(QByteArray::number(int(value)).constData());
}

inline char *toString(TBorderStyle style)
{
    using B = TBorderStyle;
    static constexpr std::pair<B, const char *> names[] = {
        {B::bsSingle, "bsSingle"}, {B::bsToolWindow, "bsToolWindow"}, {B::bsSizeable, "bsSizeable"}};
    return NamedIn(names, style);
}

inline char *toString(TPosition position)
{
    using P = TPosition;
    static constexpr std::pair<P, const char *> names[] = {{P::poScreenCenter, "poScreenCenter"},
                                                           {P::poDesktopCenter, "poDesktopCenter"},
                                                           {P::poMainFormCenter, "poMainFormCenter"}};
    return NamedIn(names, position);
}

inline char *toString(TControlKind kind)
{
    using K = TControlKind;
    static constexpr std::pair<K, const char *> names[] = {{K::Image, "TImage"}, {K::Label, "TLabel"},
                                                           {K::Edit, "TEdit"},   {K::ComboBox, "TComboBox"},
                                                           {K::Memo, "TMemo"},   {K::Button, "TButton"}};
    return NamedIn(names, kind);
}
