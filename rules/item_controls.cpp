// The per-item table of the window's controls, read from the window's definition when the rules
// are built (window_definition.cmake): each item's socket box, roll boxes, loss labels and
// fields.
#include "rules/item_controls.h"

#include <cstddef>
#include <iterator>

namespace rules
{

namespace
{

#include "rules/item_controls_data.inc"

static_assert(std::size(kItems) == core::kItemSlots.size(),
              "the window's definition holds one group for each item");

} // namespace

const ItemControlIds &itemControlIds(core::ItemSlot slot)
{
    return kItems[static_cast<std::size_t>(core::slotIndex(slot))];
}

} // namespace rules
