// The window's definition, generated from its Designer file, and the look-ups into it.
#include "rules/window_definition.h"

#include <algorithm>
#include <cstddef>

namespace rules
{

namespace
{

#include "rules/window_definition_data.inc"

// The generated rows stand in the order of the enumerators, so an id indexes them.
constexpr bool rowsFollowTheIds()
{
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        if (static_cast<std::size_t>(kControls[i].id) != i)
            return false;
    }
    return std::size(kControls) == kControlCount && std::size(kNames) == std::size(kControls);
}
static_assert(rowsFollowTheIds());

} // namespace

std::span<const ControlDefinition> windowDefinition()
{
    return kControls;
}

const ControlDefinition &definitionOf(ControlId id)
{
    return kControls[static_cast<std::size_t>(id)];
}

std::string_view controlName(ControlId id)
{
    return kNames[static_cast<std::size_t>(id)];
}

ControlId controlNamed(std::string_view name)
{
    const auto *found = std::find(std::begin(kNames), std::end(kNames), name);
    return found == std::end(kNames) ? ControlId::None
                                     : static_cast<ControlId>(found - std::begin(kNames));
}

std::span<const ControlId> tabOrder()
{
    return kTabOrder;
}

} // namespace rules
