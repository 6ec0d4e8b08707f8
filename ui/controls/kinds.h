#pragma once
// Every kind of control a layout may name. A kind is a record of its own fields, which
// declares them (t*layout.h), and the class built from it (t*.h); the loader reads a
// control through its kind's declarations and the builder creates its Control.

#include "controls/tbuttonlayout.h"
#include "controls/tcomboboxlayout.h"
#include "controls/teditlayout.h"
#include "controls/timagelayout.h"
#include "controls/tlabellayout.h"
#include "controls/tmemolayout.h"

#include <array>
#include <cstddef>
#include <utility>
#include <variant>

// In the order of TControlKind, and of the kinds a message lists.
using TKindLayout = std::variant<TImageLayout, TLabelLayout, TEditLayout, TComboBoxLayout, TMemoLayout, TButtonLayout>;

namespace kinds_detail {
template <class... Own>
constexpr auto NamesOf(std::variant<Own...> *)
{
    return std::array{TNamed<TControlKind>{Own::KindName, Own::Kind}...};
}
template <std::size_t... I>
constexpr bool InKindOrder(std::index_sequence<I...>)
{
    return ((static_cast<std::size_t>(std::variant_alternative_t<I, TKindLayout>::Kind) == I) && ...);
}
template <std::size_t... I>
TKindLayout Empty(TControlKind kind, std::index_sequence<I...>)
{
    TKindLayout layout;
    ((static_cast<std::size_t>(kind) == I ? void(layout.emplace<I>()) : void()), ...);
    return layout;
}
}  // namespace kinds_detail

inline constexpr auto kKindNames = kinds_detail::NamesOf(static_cast<TKindLayout *>(nullptr));
static_assert(kinds_detail::InKindOrder(std::make_index_sequence<std::variant_size_v<TKindLayout>>()),
              "TKindLayout must list the kinds in the order of TControlKind");

// The kind's own record with every field at its default.
inline TKindLayout EmptyLayoutOf(TControlKind kind)
{
    return kinds_detail::Empty(kind, std::make_index_sequence<std::variant_size_v<TKindLayout>>());
}

inline QString KindName(TControlKind kind)
{
    for (const auto &[name, value] : kKindNames)
        if (value == kind)
            return QLatin1String(name);
    return QStringLiteral("?");
}
